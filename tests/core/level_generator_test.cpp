/*
 * Holds level generation to known results and to rules checked over ranges of levels. makeLevel
 * deals tubes from a seeded random source, gives up a deal that holds a complete tube or that the
 * solver cannot finish, and draws the next one from the same source. The solver's pour count then
 * sets the move budget, and the budget sets the star thresholds. The fixed numbers therefore
 * depend on the order of random draws and on the solver's search order.
 */
#include "core/level_generator.h"

#include <gtest/gtest.h>

#include "core/solver.h"

namespace pellora {
namespace {

struct LevelCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* look;
  int number;
  Audience audience;
  int salt;
  TubeState tubes;  // empty: not checked
  int solution;
  int moves;
  std::array<int, 3> stars;  // zeros: not checked
  // The level number times 31 plus the salt: 1 * 31 + 121 = 152 for water1.
  std::int64_t seed;
};

class KnownLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(KnownLevel, ComesOutExactly) {
  const LevelCase& c = GetParam();
  const Level level = makeLevel(c.number, c.audience, c.salt);
  EXPECT_EQ(level.n, c.number);
  if (!c.tubes.empty()) {
    EXPECT_EQ(level.tubes, c.tubes);
  }
  EXPECT_EQ(level.solution, c.solution);
  EXPECT_EQ(level.moves, c.moves);
  if (c.stars[0] != 0) {
    EXPECT_EQ(level.stars, c.stars);
  }
  EXPECT_EQ(level.seed, c.seed);
  ASSERT_EQ(level.goals.size(), 1u);
  EXPECT_EQ(level.goals[0], (Goal{"sort", level.colors, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, KnownLevel,
    ::testing::Values(
        LevelCase{"water1",
                  1,
                  Audience::teen,
                  121,
                  {{1, 3, 1, 2}, {2, 3, 0, 0}, {0, 0, 3, 2}, {2, 3, 1, 1}, {}, {}},
                  14,
                  26,
                  {1000, 1800, 2400},
                  152},
        LevelCase{"balls1",
                  1,
                  Audience::kids,
                  131,
                  {{0, 0, 1, 0}, {1, 0, 2, 2}, {1, 2, 2, 1}, {}, {}},
                  12,
                  33,
                  {1000, 2000, 2800},
                  162},
        LevelCase{"potion1",
                  1,
                  Audience::adult,
                  141,
                  {{0, 0, 3, 4}, {1, 3, 1, 2}, {0, 4, 2, 2}, {3, 3, 4, 1}, {0, 2, 4, 1}, {}, {}},
                  18,
                  27,
                  {1000, 1800, 2500},
                  172},
        LevelCase{"potion23", 23, Audience::adult, 141, {}, 31, 44, {}, 23 * 31 + 141},
        LevelCase{"potion200", 200, Audience::adult, 141, {}, 54, 75, {}, 200 * 31 + 141}),
    [](const auto& info) { return std::string(info.param.look); });

TEST(LevelGenerator, PotionsLevel23GivesUpADealWithACompleteTube) {
  RandomSource random = levelSource(23, Audience::adult, 141);
  EXPECT_EQ(deal(random, coloursFor(23, Audience::adult)), std::nullopt);
  // The same source goes on from where the first deal stopped; a fresh one would repeat the
  // refused deal.
  auto second = deal(random, coloursFor(23, Audience::adult));
  ASSERT_TRUE(second.has_value());
  // A deal holds only the filled tubes, so the two empty ones are added before solving.
  second->resize(second->size() + 2);
  EXPECT_EQ(solve(*second).solution, 31);
  EXPECT_EQ(makeLevel(23, Audience::adult, 141).tubes, *second);
}

TEST(LevelGenerator, PotionsLevel200GivesUpAnUnsolvableDeal) {
  RandomSource random = levelSource(200, Audience::adult, 141);
  auto first = deal(random, 12);
  ASSERT_TRUE(first.has_value());
  first->resize(14);
  EXPECT_EQ(solve(*first), (SolveResult{-1, 2488}));  // the search runs out of states
  auto second = deal(random, 12);
  ASSERT_TRUE(second.has_value());
  second->resize(14);
  // The same 54 pours as in the potion200 case above, reached with the second deal.
  EXPECT_EQ(solve(*second).solution, 54);
}

TEST(LevelGenerator, ColoursAndEmptyTubesByLevel) {
  struct Case {
    Audience audience;
    int number;
    int colours;
    int empties;
  };
  // Colour counts do not rise steadily: teen has 9 at level 50 but 8 at 51. In these rows teen
  // gets its third empty tube from 9 colours on, while adult keeps two even with 12.
  const Case cases[] = {
      {Audience::kids, 1, 3, 2},      {Audience::kids, 10, 4, 2},   {Audience::kids, 83, 5, 2},
      {Audience::kids, 84, 6, 2},     {Audience::kids, 1000, 6, 2}, {Audience::teen, 1, 4, 2},
      {Audience::teen, 20, 7, 3 - 1}, {Audience::teen, 50, 9, 3},   {Audience::teen, 51, 8, 2},
      {Audience::teen, 74, 10, 3},    {Audience::teen, 80, 11, 3},  {Audience::teen, 81, 10, 3},
      {Audience::teen, 990, 11, 3},   {Audience::adult, 1, 5, 2},   {Audience::adult, 39, 10, 2},
      {Audience::adult, 40, 12, 2},   {Audience::adult, 41, 11, 2}, {Audience::adult, 47, 12, 2},
  };
  for (const Case& c : cases) {
    const int colours = coloursFor(c.number, c.audience);
    EXPECT_EQ(colours, c.colours) << audienceId(c.audience) << " " << c.number;
    EXPECT_EQ(emptyTubesFor(colours, c.audience), c.empties)
        << audienceId(c.audience) << " " << c.number;
  }
}

TEST(LevelGenerator, TeenNeverReachesTwelveColoursAndHardReachesItForGood) {
  for (int n = 1; n <= 400; ++n) {
    EXPECT_LT(coloursFor(n, Audience::teen), 12) << n;
    // Levels 40 to 46 are left unchecked for adult because the count still moves there: 12 at
    // level 40, then 11 at 41.
    if (n >= 47) {
      EXPECT_EQ(coloursFor(n, Audience::adult), 12) << n;
    } else if (n < 40) {
      EXPECT_LT(coloursFor(n, Audience::adult), 12) << n;
    }
  }
}

TEST(LevelGenerator, BudgetsAndThresholds) {
  struct Case {
    int solution;
    Audience audience;
    int extra;
    int budget;
  };
  // The pour count is multiplied by 1.7 for teen, 2.2 for kids or 1.35 for adult and rounded up,
  // then a fixed allowance and the extra are added. Two pours for adult give ceil(2.7) + 2 = 5,
  // which is lifted to 6.
  const Case cases[] = {
      {14, Audience::teen, 0, 26},                              // ceil(23.8) + 2
      {12, Audience::kids, 0, 33},                              // ceil(26.4) + 6
      {18, Audience::adult, 0, 27},                             // ceil(24.3) + 2
      {0, Audience::adult, 0, 6},                               // never below 6
      {2, Audience::adult, 0, 6},   {2, Audience::teen, 2, 8},  // ceil(3.4) + 2 + 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(moveBudget(c.solution, c.audience, c.extra), c.budget) << c.solution;
  // Halves round up: 0.3 * 25 = 7.5 and 0.55 * 10 = 5.5.
  EXPECT_EQ(starThresholds(25), (std::array<int, 3>{1000, 1800, 2400}));
  // Each threshold is 1000 plus 100 for each move to be left over: a budget of 10 asks for 3 and
  // then 6 moves, giving 1300 and 1600.
  EXPECT_EQ(starThresholds(10), (std::array<int, 3>{1000, 1300, 1600}));
}

TEST(LevelGenerator, EveryLevelIsSolvableAndReproducible) {
  for (Audience audience : {Audience::kids, Audience::teen, Audience::adult}) {
    for (int n = 1; n <= 120; ++n) {
      const Level level = makeLevel(n, audience, 7);
      // Solving the finished level again must find the same pour count, as the move budget was
      // worked out from it.
      ASSERT_EQ(solve(level.tubes).solution, level.solution);
      ASSERT_GE(level.moves, 6);
      ASSERT_EQ(level.tubes.size(),
                static_cast<std::size_t>(level.colors + emptyTubesFor(level.colors, audience)));
      for (int c = 0; c < level.colors; ++c) {
        int count = 0;
        for (const Tube& tube : level.tubes)
          count += static_cast<int>(std::count(tube.begin(), tube.end(), c));
        // Four units fill exactly one tube; a colour with five could never be gathered into
        // complete tubes.
        ASSERT_EQ(count, 4);
      }
      if (n % 17 == 0) {
        ASSERT_EQ(makeLevel(n, audience, 7), level);
      }
    }
  }
}

}  // namespace
}  // namespace pellora
