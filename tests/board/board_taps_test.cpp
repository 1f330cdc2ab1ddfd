// The tap state machine: selections, refusals with a shake, pours, and taps that are ignored.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::kSpace;
using testing::levelOf;
using testing::TestBoard;

// 0 and 1 mixed, 2 already complete, 3 and 4 empty.
Level mixedLevel(int moves = 30) {
  // Units are listed from the bottom up, so the last number pours first: tube 0 offers its two 1s
  // and tube 1 its two 0s. Both are full with different tops, so neither can pour into the other.
  return levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 2, 2}, {}, {}}, 3, moves);
}

// Each case taps through a fresh board without drawing a frame, so shakes and pours are still at
// their start when the results are checked.
TEST(BoardTaps, StateMachine) {
  struct Case {
    const char* name;
    std::vector<int> taps;
    // The selection left after the last tap, with -1 for none.
    int sel;
    std::vector<std::string> sounds;
    int shaken;  // -1: none
    bool pours;
  };
  // In the last case, tap 0 selects 0, tap 1 is refused and moves the selection to 1, and tap 4
  // pours tube 1. The shake of tube 1 is still there at the end because no time has passed.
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
    TestBoard b(mixedLevel());
    for (int k : c.taps)
      b.tap(k);
    EXPECT_EQ(b->sel(), c.sel);
    EXPECT_EQ(b.log.soundNames(), c.sounds);
    // The shake may be absent, so it is tested before its index is read; absence becomes -1 to
    // match the table.
    EXPECT_EQ(b->shake() ? b->shake()->i : -1, c.shaken);
    EXPECT_EQ(b->busy(), c.pours);
    // The move is charged when the pour starts, not when its animation ends: 30 becomes 29.
    // Selections and refusals cost nothing.
    EXPECT_EQ(b->moves(), c.pours ? 29 : 30);
  }
}

TEST(BoardTaps, SoundLevels) {
  TestBoard b(mixedLevel());
  b.tap(0);
  b.tap(3);
  // Stops here on a wrong count, since the next lines index both entries.
  ASSERT_EQ(b.log.sounds.size(), 2u);
  EXPECT_EQ(b.log.sounds[0].second, 0);  // "swap" has no level
  EXPECT_EQ(b.log.sounds[1].second, 2);  // "pop" with level 2
}

TEST(BoardTaps, APourStartsItsAnimationFromTheTubesBefore) {
  TestBoard b(mixedLevel());
  // A copy, because the session's tubes change as soon as the pour begins and the animation must
  // still hold the earlier state.
  const TubeState start = b->session().tubes();
  b.tap(1);
  b.tap(4);
  ASSERT_TRUE(b->anim());
  const PourAnim& anim = *b->anim();
  EXPECT_EQ(anim.a, 1);
  EXPECT_EQ(anim.b, 4);
  // Tube 1 is {1, 1, 0, 0}, so its top run is two units of colour 0.
  EXPECT_EQ(anim.n, 2);
  EXPECT_EQ(anim.color, 0);
  EXPECT_EQ(anim.t, 0);
  EXPECT_EQ(anim.before, start);
  // The session has poured at once.
  EXPECT_EQ(b->session().tubes()[4], (Tube{0, 0}));
}

TEST(BoardTaps, ANewRefusalReplacesTheRunningShake) {
  TestBoard b(mixedLevel());
  b.tap(0);
  b.tap(1);  // shakes 1, selects 1
  auto canvas = gfx::Canvas::image(8, 8);
  // Lets the first shake run for 0.1 s, so that a time of 0 below can only come from a restarted
  // shake.
  testing::frame(*b, canvas, 0.1);
  b.tap(0);  // 1 onto 0: illegal, shakes 0
  ASSERT_TRUE(b->shake());
  EXPECT_EQ(b->shake()->i, 0);
  EXPECT_EQ(b->shake()->t, 0);
}

TEST(BoardTaps, OnlyDownActs) {
  TestBoard b(mixedLevel());
  // A point where a press would select tube 0, so the lack of a reaction is due to the phase and
  // not to a miss.
  const gfx::Point p = testing::tubeCentre(*b, 0);
  b->pointer(PointerPhase::move, p.x, p.y);
  b->pointer(PointerPhase::up, p.x, p.y);
  EXPECT_EQ(b->sel(), -1);
  EXPECT_TRUE(b.log.sounds.empty());
}

TEST(BoardTaps, IgnoredWhileBusyAfterTheWinAndWithNoMovesLeft) {
  auto canvas = gfx::Canvas::image(8, 8);
  {
    SCOPED_TRACE("while a pour runs");
    TestBoard b(mixedLevel());
    b.tap(0);
    b.tap(3);
    // No frame has run since the pour began, so it is still busy. On an idle board this tap would
    // select tube 1 and add a third sound.
    b.tap(1);
    EXPECT_EQ(b->sel(), -1);
    EXPECT_EQ(b.log.sounds.size(), 2u);
  }
  {
    SCOPED_TRACE("with no moves left");
    // The only move is spent by the pour, which is then finished so that a running animation
    // cannot be what blocks the next tap.
    TestBoard b(mixedLevel(1));
    b.tap(0);
    b.tap(3);
    testing::finishPour(*b, canvas);
    ASSERT_EQ(b->moves(), 0);
    b.tap(1);
    EXPECT_EQ(b->sel(), -1);
    EXPECT_EQ(b.log.sounds.size(), 2u);
  }
  {
    SCOPED_TRACE("after the win, even the selection stays");
    // Pouring the lone 0 onto the three others completes tube 0 and wins. Tube 2 is complete but
    // could normally be selected, so its tap must be stopped by the win.
    TestBoard b(levelOf({{0, 0, 0}, {0}, {1, 1, 1, 1}}, 2));
    b.tap(1);
    b.tap(0);
    testing::finishPour(*b, canvas);
    ASSERT_TRUE(b->won());
    b.tap(2);
    EXPECT_EQ(b->sel(), -1);
    EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"swap", "pop", "make"}));
  }
}

TEST(BoardTaps, ASelectionWhoseTubeIsGoneCountsAsNone) {
  auto canvas = gfx::Canvas::image(8, 8);
  TestBoard b(mixedLevel());
  b.tap(0);
  b.tap(3);  // first pour: 1,1 into 3
  testing::finishPour(*b, canvas);
  ASSERT_TRUE(b->boost("tube"));  // tube 5
  b.tap(1);
  b.tap(5);  // second pour: 0,0 into 5
  testing::finishPour(*b, canvas);
  b.tap(5);
  // Confirms that 5 was really selected, so the -1 seen later comes from the tube's disappearance.
  ASSERT_EQ(b->sel(), 5);
  ASSERT_TRUE(b->boost("undo"));
  ASSERT_TRUE(b->boost("undo"));  // back before the extra tube
  ASSERT_EQ(b->session().tubes().size(), 5u);
  ASSERT_EQ(b->places().pos.size(), 6u);  // places are kept until the next layout
  EXPECT_EQ(b->sel(), -1);
  const std::size_t sounds = b.log.sounds.size();
  b.tap(5);  // the place of the vanished tube is never hit
  // Place 5 still exists in the layout while the session has only five tubes, so a hit must be
  // limited by the tube count as well as by the places.
  EXPECT_EQ(b.log.sounds.size(), sounds);
  b.tap(0);  // and a fresh tap selects as if nothing was selected
  EXPECT_EQ(b->sel(), 0);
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
    TestBoard b(mixedLevel());
    b->layout(c.W, c.H, c.top, c.bottom);
    // This also rejects NaN, because a comparison of NaN with 0 is false.
    EXPECT_GE(b->places().tw, 0);
    EXPECT_GE(b->places().th, 0);
    // Each odd press is followed by a frame, so any state it leaves behind also goes through
    // drawing.
    for (const gfx::Point p : {gfx::Point{nan, nan}, gfx::Point{inf, -inf}, gfx::Point{0, 0}}) {
      b->pointer(PointerPhase::down, p.x, p.y);
      testing::frame(*b, canvas, 0.05);
    }
    EXPECT_TRUE(b->boost("tube"));
  }
}

TEST(BoardTaps, OddFrameTimesDoNotStopAPour) {
  auto canvas = gfx::Canvas::image(8, 8);
  TestBoard b(mixedLevel());
  b.tap(0);
  b.tap(3);
  for (const double dt :
       {std::numeric_limits<double>::quiet_NaN(), -1.0, std::numeric_limits<double>::infinity()})
    testing::frame(*b, canvas, dt);
  ASSERT_TRUE(b->busy());
  // All three steps count as no time at all: NaN must not spread into the clock, -1 must not run
  // it backwards, and infinity must not jump to the end.
  EXPECT_EQ(b->anim()->t, 0);
  // Ordinary frames must still complete the pour after the odd ones.
  testing::finishPour(*b, canvas);
  EXPECT_FALSE(b->busy());
}

}  // namespace
}  // namespace pellora
