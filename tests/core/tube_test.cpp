/*
 * Checks the pouring rules on literal tubes, written bottom first, so the last number is the top
 * unit. Queries on one tube come first, then a table of pours through one shared body, then checks
 * on whole states.
 */
#include "core/tube.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(TopRun, CountsEqualUnitsDownFromTheTop) {
  struct Case {
    Tube tube;
    int run;
  };
  // In {2, 1, 2} the run is 1: the count stops at the 1, so the lower 2 does not join it.
  const Case cases[] = {
      {{}, 0}, {{1, 2, 2}, 2}, {{2, 2, 2, 2}, 4}, {{3}, 1}, {{2, 1, 2}, 1}, {{0, 0, 1, 1}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(topRun(c.tube), c.run);
}

TEST(TopColour, IsNoneForAnEmptyTube) {
  EXPECT_EQ(topColour(Tube{}), std::nullopt);
  EXPECT_EQ(topColour(Tube{4, 7}), Colour{7});
}

TEST(IsComplete, NeedsFourEqualUnits) {
  EXPECT_TRUE(isComplete({1, 1, 1, 1}));
  EXPECT_FALSE(isComplete({1, 1, 1}));
  EXPECT_FALSE(isComplete({1, 1, 2, 1}));
  EXPECT_FALSE(isComplete({}));
}

struct PourCase {
  const char* name;
  TubeState before;
  int s, t;
  int moved;
  TubeState after;  // equal to `before` when refused
};

class PourTest : public ::testing::TestWithParam<PourCase> {};

// canPour must be asked first, since applyPour changes `state` in place.
TEST_P(PourTest, MovesTheRunThatFitsOrNothing) {
  const PourCase& c = GetParam();
  TubeState state = c.before;
  EXPECT_EQ(canPour(state, c.s, c.t), c.moved > 0);
  EXPECT_EQ(applyPour(state, c.s, c.t), c.moved);
  EXPECT_EQ(state, c.after);
}

// In "onlyWhatFits" two 1s meet a tube with one free place of four, so one moves and one stays.
// Three equal units may go into an empty tube, four may not. Each name becomes part of a test's
// name, so it must be unique, with letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Rules, PourTest,
    ::testing::Values(
        PourCase{"runIntoEmpty", {{3, 3}, {}}, 0, 1, 2, {{}, {3, 3}}},
        PourCase{"completeIntoEmpty", {{1, 1, 1, 1}, {}}, 0, 1, 0, {{1, 1, 1, 1}, {}}},
        PourCase{"outOfComplete", {{1, 1, 1, 1}, {1}}, 0, 1, 0, {{1, 1, 1, 1}, {1}}},
        PourCase{"onlyWhatFits", {{0, 1, 1, 1}, {2, 2, 1}}, 0, 1, 1, {{0, 1, 1}, {2, 2, 1, 1}}},
        PourCase{"ontoFullMatching", {{2, 1}, {1, 1, 1, 3}}, 0, 1, 0, {{2, 1}, {1, 1, 1, 3}}},
        PourCase{"ontoFullSameTop", {{0, 3}, {2, 3, 3, 3}}, 0, 1, 0, {{0, 3}, {2, 3, 3, 3}}},
        PourCase{"ontoItself", {{1, 2}, {}}, 0, 0, 0, {{1, 2}, {}}},
        PourCase{"fromEmpty", {{}, {}}, 0, 1, 0, {{}, {}}},
        PourCase{"differentTop", {{0, 1}, {2}}, 0, 1, 0, {{0, 1}, {2}}},
        PourCase{"outOfRange", {{0, 1}, {}}, 0, 5, 0, {{0, 1}, {}}},
        PourCase{"plainTubeIntoEmpty", {{2, 2, 2}, {}}, 0, 1, 3, {{}, {2, 2, 2}}},
        PourCase{"matchingTop", {{0, 2}, {1, 2}}, 0, 1, 1, {{0}, {1, 2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsSolved, CompleteOrEmptyTubesOnly) {
  EXPECT_TRUE(isSolved(TubeState{{1, 1, 1, 1}, {}, {0, 0, 0, 0}, {}}));
  EXPECT_TRUE(isSolved(TubeState{}));
  // Three equal units are not enough, even with nothing else in the tube.
  EXPECT_FALSE(isSolved(TubeState{{1, 1, 1, 1}, {2, 2, 2}}));
  EXPECT_EQ(countComplete(TubeState{{1, 1, 1, 1}, {2, 2, 2}, {3, 3, 3, 3}}), 2);
}

}  // namespace
}  // namespace pellora
