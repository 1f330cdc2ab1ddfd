#include "core/play_session.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

// Two colours, two empty tubes: a small level to play by hand.
Level smallLevel(int moves) {
  Level level;
  level.n = 1;
  level.colors = 2;
  level.tubes = {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}};
  level.solution = 4;
  level.moves = moves;
  level.goals = {Goal{"sort", 2, 0}};
  level.stars = {1000, 1800, 2400};
  return level;
}

// Solves smallLevel in four pours.
void solveSmall(PlaySession& session) {
  ASSERT_EQ(session.pour(0, 2), 2);  // 0,0 | 1,1,0,0 | 1,1 | -
  ASSERT_EQ(session.pour(1, 3), 2);  // 0,0 | 1,1 | 1,1 | 0,0
  ASSERT_EQ(session.pour(0, 3), 2);  // - | 1,1 | 1,1 | 0,0,0,0
  ASSERT_EQ(session.pour(1, 2), 2);  // - | - | 1,1,1,1 | 0,0,0,0
}

TEST(PlaySession, StartsFromACopyOfTheLevel) {
  const Level level = smallLevel(26);
  PlaySession session(level);
  EXPECT_EQ(session.moves(), 26);
  EXPECT_EQ(session.score(), 0);
  EXPECT_FALSE(session.won());
  EXPECT_EQ(session.stars(), 0);
  session.pour(0, 2);
  EXPECT_EQ(session.lv(), level);
  EXPECT_EQ(level.tubes[2], Tube{});
}

TEST(PlaySession, ScoresAndStarsByMovesLeft) {
  struct Case {
    int budget;
    int score;
    int stars;
  };
  const Case cases[] = {
      {13, 1900, 2},  // 9 moves left of a budget: 1000 + 9 * 100
      {4, 1000, 1},   // won with the last move
      {18, 2400, 3},  // exactly the third threshold
      {11, 1700, 1},  // just under the second
  };
  for (const Case& c : cases) {
    PlaySession session(smallLevel(c.budget));
    solveSmall(session);
    EXPECT_TRUE(session.won());
    EXPECT_EQ(session.score(), c.score);
    EXPECT_EQ(session.stars(), c.stars);
  }
}

TEST(PlaySession, RefusesAPourWithNoMovesLeft) {
  PlaySession session(smallLevel(1));
  EXPECT_EQ(session.pour(0, 2), 2);
  EXPECT_EQ(session.moves(), 0);
  EXPECT_EQ(session.pour(1, 3), 0);
  EXPECT_EQ(session.history().size(), 1u);
  EXPECT_EQ(session.tubes()[3], Tube{});
}

TEST(PlaySession, RefusedPourChangesNothing) {
  PlaySession session(smallLevel(10));
  EXPECT_EQ(session.pour(0, 1), 0);
  EXPECT_EQ(session.moves(), 10);
  EXPECT_TRUE(session.history().empty());
}

TEST(PlaySession, UndoBringsBackEachStateButNotTheMoves) {
  const Level level = smallLevel(26);
  PlaySession session(level);
  ASSERT_EQ(session.pour(0, 2), 2);
  ASSERT_EQ(session.pour(1, 3), 2);
  ASSERT_EQ(session.pour(0, 3), 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(session.undo());
  EXPECT_EQ(session.tubes(), level.tubes);
  EXPECT_FALSE(session.undo());
  EXPECT_EQ(session.moves(), 23);
  EXPECT_EQ(session.goals()[0].have, 0);
}

TEST(PlaySession, ExtraTubeGoesWithTheUndoOfALaterPourOnly) {
  PlaySession before(smallLevel(26));
  before.addTube();  // added before the newest pour: survives its undo
  before.pour(0, 2);
  before.undo();
  EXPECT_EQ(before.tubes().size(), 5u);

  PlaySession after(smallLevel(26));
  after.pour(0, 2);
  after.addTube();  // added after the newest pour: the snapshot predates it
  EXPECT_EQ(after.tubes().size(), 5u);
  after.undo();
  EXPECT_EQ(after.tubes().size(), 4u);
  EXPECT_EQ(after.moves(), 25);  // adding a tube takes no move
}

TEST(PlaySession, UndoAfterTheWinKeepsTheScoreButNotTheWin) {
  PlaySession session(smallLevel(13));
  solveSmall(session);
  ASSERT_EQ(session.stars(), 2);
  EXPECT_TRUE(session.undo());
  EXPECT_FALSE(session.won());
  EXPECT_EQ(session.stars(), 0);
  EXPECT_EQ(session.score(), 1900);
}

TEST(PlaySession, GoalCountsCompleteTubes) {
  PlaySession session(smallLevel(26));
  session.pour(0, 2);
  session.pour(1, 3);
  EXPECT_EQ(session.goals()[0].have, 0);
  session.pour(0, 3);
  EXPECT_EQ(session.goals()[0].have, 1);
}

TEST(PlaySession, StuckOnlyWithoutAnyLegalPour) {
  struct Case {
    TubeState tubes;
    bool stuck;
  };
  const Case cases[] = {
      {{{0, 1, 0, 1}, {1, 0, 1, 0}, {}}, false},  // an empty tube and an unfinished one
      {{{0, 1, 0, 1}, {1, 0, 1, 0}}, true},       // full, different tops
      {{{0, 1, 0, 1}, {1, 0, 1, 1}}, true},
      {{{0, 0, 0, 0}, {1, 1, 1, 1}, {}}, true},  // complete tubes give nothing away
      {{{0, 1, 0}, {1, 0, 1, 0}, {1}}, false},   // 0 onto 0 with room
  };
  for (const Case& c : cases) {
    Level level = smallLevel(10);
    level.tubes = c.tubes;
    EXPECT_EQ(PlaySession(level).stuck(), c.stuck);
  }
}

}  // namespace
}  // namespace pellora
