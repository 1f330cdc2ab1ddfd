// The tap state machine: selections, refusals with a shake, pours, and taps that are ignored.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::HostLog;
using testing::levelOf;
using testing::recordingHost;
using testing::tapTube;

constexpr int kSpace = -1;  // a tap on empty space

// 0 and 1 mixed, 2 already complete, 3 and 4 empty.
Level mixedLevel(int moves = 30) {
  return levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 2, 2}, {}, {}}, 3, moves);
}

struct Board {
  HostLog log;
  BoardController board;

  explicit Board(Level level)
      : board(std::move(level), recordingHost(log), false, testing::testServices()) {
    board.layout(1280, 720, 134, 84);
  }
  void tap(int k) {
    if (k == kSpace)
      board.pointer("down", 640, 40);
    else
      tapTube(board, k);
  }
};

TEST(BoardTaps, StateMachine) {
  struct Case {
    const char* name;
    std::vector<int> taps;
    int sel;
    std::vector<std::string> sounds;
    int shaken;  // -1: none
    bool pours;
  };
  const Case cases[] = {
      {"empty tube with nothing selected: nothing at all", {3}, -1, {}, -1, false},
      {"a tube with units is selected", {0}, 0, {"swap"}, -1, false},
      {"the selected tube again clears it silently", {0, 0}, -1, {"swap"}, -1, false},
      {"empty space clears it silently", {0, kSpace}, -1, {"swap"}, -1, false},
      {"empty space with nothing selected", {kSpace}, -1, {}, -1, false},
      {"illegal target with units becomes the selection", {0, 1}, 1, {"swap", "nope"}, 1, false},
      {"illegal full target", {0, 2}, 2, {"swap", "nope"}, 2, false},
      {"legal pour into an empty tube", {0, 3}, -1, {"swap", "pop"}, -1, true},
      {"a different top colour is refused", {1, 0}, 0, {"swap", "nope"}, 0, false},
      {"a complete tube can be selected", {2}, 2, {"swap"}, -1, false},
      {"but never poured from: the empty target shakes", {2, 3}, -1, {"swap", "nope"}, 3, false},
      {"a refusal's selection can pour next", {0, 1, 4}, -1, {"swap", "nope", "pop"}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b(mixedLevel());
    for (int k : c.taps)
      b.tap(k);
    EXPECT_EQ(b.board.sel(), c.sel);
    EXPECT_EQ(b.log.soundNames(), c.sounds);
    EXPECT_EQ(b.board.shake() ? b.board.shake()->i : -1, c.shaken);
    EXPECT_EQ(b.board.busy(), c.pours);
    EXPECT_EQ(b.board.moves(), c.pours ? 29 : 30);
  }
}

TEST(BoardTaps, SoundLevels) {
  Board b(mixedLevel());
  b.tap(0);
  b.tap(3);
  ASSERT_EQ(b.log.sounds.size(), 2u);
  EXPECT_EQ(b.log.sounds[0].second, 0);  // "swap" has no level
  EXPECT_EQ(b.log.sounds[1].second, 2);  // "pop" with level 2
}

TEST(BoardTaps, APourStartsItsAnimationFromTheTubesBefore) {
  Board b(mixedLevel());
  const TubeState start = b.board.session().tubes();
  b.tap(1);
  b.tap(4);
  ASSERT_TRUE(b.board.anim());
  const PourAnim& anim = *b.board.anim();
  EXPECT_EQ(anim.a, 1);
  EXPECT_EQ(anim.b, 4);
  EXPECT_EQ(anim.n, 2);
  EXPECT_EQ(anim.color, 0);
  EXPECT_EQ(anim.t, 0);
  EXPECT_EQ(anim.before, start);
  // The session has poured at once.
  EXPECT_EQ(b.board.session().tubes()[4], (Tube{0, 0}));
}

TEST(BoardTaps, ANewRefusalReplacesTheRunningShake) {
  Board b(mixedLevel());
  b.tap(0);
  b.tap(1);  // shakes 1, selects 1
  auto canvas = gfx::Canvas::image(8, 8);
  b.board.frame(canvas, 0.1);
  b.tap(0);  // 1 onto 0: illegal, shakes 0
  ASSERT_TRUE(b.board.shake());
  EXPECT_EQ(b.board.shake()->i, 0);
  EXPECT_EQ(b.board.shake()->t, 0);
}

TEST(BoardTaps, OnlyDownActs) {
  Board b(mixedLevel());
  const gfx::Point p = testing::tubeCentre(b.board, 0);
  b.board.pointer("move", p.x, p.y);
  b.board.pointer("up", p.x, p.y);
  EXPECT_EQ(b.board.sel(), -1);
  EXPECT_TRUE(b.log.sounds.empty());
}

TEST(BoardTaps, IgnoredWhileBusyAfterTheWinAndWithNoMovesLeft) {
  auto canvas = gfx::Canvas::image(8, 8);
  {
    SCOPED_TRACE("while a pour runs");
    Board b(mixedLevel());
    b.tap(0);
    b.tap(3);
    b.tap(1);
    EXPECT_EQ(b.board.sel(), -1);
    EXPECT_EQ(b.log.sounds.size(), 2u);
  }
  {
    SCOPED_TRACE("with no moves left");
    Board b(mixedLevel(1));
    b.tap(0);
    b.tap(3);
    testing::finishPour(b.board, canvas);
    ASSERT_EQ(b.board.moves(), 0);
    b.tap(1);
    EXPECT_EQ(b.board.sel(), -1);
    EXPECT_EQ(b.log.sounds.size(), 2u);
  }
  {
    SCOPED_TRACE("after the win, even the selection stays");
    Board b(levelOf({{0, 0, 0}, {0}, {1, 1, 1, 1}}, 2));
    b.tap(1);
    b.tap(0);
    testing::finishPour(b.board, canvas);
    ASSERT_TRUE(b.board.won());
    b.tap(2);
    EXPECT_EQ(b.board.sel(), -1);
    EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"swap", "pop", "make"}));
  }
}

TEST(BoardTaps, ASelectionWhoseTubeIsGoneCountsAsNone) {
  auto canvas = gfx::Canvas::image(8, 8);
  Board b(mixedLevel());
  b.tap(0);
  b.tap(3);  // first pour: 1,1 into 3
  testing::finishPour(b.board, canvas);
  ASSERT_TRUE(b.board.boost("tube"));  // tube 5
  b.tap(1);
  b.tap(5);  // second pour: 0,0 into 5
  testing::finishPour(b.board, canvas);
  b.tap(5);
  ASSERT_EQ(b.board.sel(), 5);
  ASSERT_TRUE(b.board.boost("undo"));
  ASSERT_TRUE(b.board.boost("undo"));  // back before the extra tube
  ASSERT_EQ(b.board.session().tubes().size(), 5u);
  ASSERT_EQ(b.board.places().pos.size(), 6u);  // places are kept until the next layout
  EXPECT_EQ(b.board.sel(), -1);
  const std::size_t sounds = b.log.sounds.size();
  b.tap(5);  // the place of the vanished tube is never hit
  EXPECT_EQ(b.log.sounds.size(), sounds);
  b.tap(0);  // and a fresh tap selects as if nothing was selected
  EXPECT_EQ(b.board.sel(), 0);
}

TEST(BoardTaps, OddSizesAndPlacesNeverBreakTheBoard) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double W, H, top, bottom;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0},
      {"negative", -100, -50, -1, -1},
      {"bands taller than the window", 400, 300, 134, 84},
      {"not a number", nan, 720, nan, 84},
      {"infinite", inf, inf, 134, -inf},
  };
  auto canvas = gfx::Canvas::image(64, 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b(mixedLevel());
    b.board.layout(c.W, c.H, c.top, c.bottom);
    EXPECT_GE(b.board.places().tw, 0);
    EXPECT_GE(b.board.places().th, 0);
    for (const gfx::Point p : {gfx::Point{nan, nan}, gfx::Point{inf, -inf}, gfx::Point{0, 0}}) {
      b.board.pointer("down", p.x, p.y);
      b.board.frame(canvas, 0.05);
    }
    EXPECT_TRUE(b.board.boost("tube"));
  }
}

TEST(BoardTaps, OddFrameTimesDoNotStopAPour) {
  auto canvas = gfx::Canvas::image(8, 8);
  Board b(mixedLevel());
  b.tap(0);
  b.tap(3);
  for (const double dt :
       {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()})
    b.board.frame(canvas, dt);
  ASSERT_TRUE(b.board.busy());
  EXPECT_EQ(b.board.anim()->t, 0);
  testing::finishPour(b.board, canvas);
  EXPECT_FALSE(b.board.busy());
}

}  // namespace
}  // namespace pellora
