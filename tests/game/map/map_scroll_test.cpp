/*
 * Exercises the map's scroll state without a window or a real clock: the tests pass in pointer
 * positions and times in seconds. A press records where a drag began, moves shift the offset from
 * there, and a release ends the drag as either a tap or a fling. Advancing then moves the offset
 * by the fling's velocity and decays it. Drawing is decided separately, by comparing the present
 * state and time with those of the last draw.
 */
#include "game/map/map_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/map/map_geometry.h"

namespace pellora::map {
namespace {

// The upper clamp depends on the top level, so the calls that move the offset take it as an
// argument.
constexpr int kTop = 57;  // offsets 0 to 7452

MapScroll scrolledTo(double offset) {
  MapScroll scroll;
  scroll.setOffset(offset, kTop);
  return scroll;
}

TEST(MapScroll, DragFollowsTheVerticalMotionOnlyAndStopsAtTheClamp) {
  struct Case {
    double from;    // offset at the press
    double dx, dy;  // pointer motion
    double offset;  // after the move
  };
  const Case cases[] = {
      {1000, 0, 200, 1200},                        // dragging down shows higher levels
      {1000, 0, -200, 800}, {1000, 300, 0, 1000},  // sideways motion does not scroll
      {100, 0, -300, 0},                           // stops at level 1
      {7400, 0, 100, 7452},                        // stops at top + 25
  };
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(c.from);
    scroll.press(500, 400, 1.0);
    // The new offset is the one at the press plus dy, then clamped: 100 - 300 = -200 becomes 0,
    // and 7400 + 100 = 7500 becomes 7452. drag() takes no x at all.
    scroll.drag(400 + c.dy, kTop);
    EXPECT_DOUBLE_EQ(scroll.offset(), c.offset) << c.from << " " << c.dy;
  }
}

TEST(MapScroll, MoveWithoutAPressDoesNothing) {
  MapScroll scroll = scrolledTo(1000);
  scroll.drag(600, kTop);
  EXPECT_DOUBLE_EQ(scroll.offset(), 1000);
}

TEST(MapScroll, ReleaseFlingsAtFortyPercentOfTheDragSpeed) {
  struct Case {
    double dx, dy;
    double seconds;   // from press to release
    double velocity;  // px/s
  };
  // The expected velocity is 0.4 * dy / max(seconds, 0.05): 200 px in 0.1 s gives 800, while 0.02
  // s is raised to 0.05 s and gives 1600 instead of 4000.
  const Case cases[] = {
      {0, 200, 0.1, 800},   {0, 200, 0.02, 1600},  // quicker than 0.05 s counts as 0.05 s
      {0, -200, 0.1, -800}, {0, -200, 0.02, -1600}, {0, 200, 0.05, 1600},
      {0, 200, 1.0, 80},    {30, 0, 0.1, 0},  // moved sideways only: a fling with no vertical speed
      {0, 8.5, 0.1, 34},                      // just over the tap distance
  };
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(3000);
    scroll.press(500, 400, 10.0);
    scroll.drag(400 + c.dy, kTop);
    // An empty result means the release was no tap. The 30 px sideways case shows that x counts
    // towards that decision although it adds no velocity.
    EXPECT_EQ(scroll.release(500 + c.dx, 400 + c.dy, 10.0 + c.seconds), std::nullopt) << c.dy;
    EXPECT_NEAR(scroll.velocity(), c.velocity, 1e-9) << c.dy << " in " << c.seconds;
    EXPECT_FALSE(scroll.dragStart().has_value());
  }
}

TEST(MapScroll, ReleaseWithin8PxIsATapHoweverLongTheHold) {
  struct Case {
    double dx, dy;
    double seconds;
    bool tap;
  };
  // The limit is on the straight-line distance, not on each axis: (5, 5) is 7.07 px away and a
  // tap, (6, 6) is 8.49 px away and not. Exactly 8 px still counts as a tap.
  const Case cases[] = {
      {0, 0, 0.1, true},  {8, 0, 0.2, true},  {0, -8, 0.2, true},    {5, 5, 0.2, true},
      {0, 0, 30.0, true}, {6, 6, 0.2, false}, {0, 8.01, 0.2, false}, {-9, 0, 5.0, false},
  };
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(3000);
    scroll.press(500, 400, 2.0);
    const auto tap = scroll.release(500 + c.dx, 400 + c.dy, 2.0 + c.seconds);
    EXPECT_EQ(tap.has_value(), c.tap) << c.dx << "," << c.dy << " held " << c.seconds;
    if (tap) {
      // A tap reports the point of release, not that of the press.
      EXPECT_EQ(*tap, (Tap{500 + c.dx, 400 + c.dy}));
      EXPECT_DOUBLE_EQ(scroll.velocity(), 0);
    }
  }
}

TEST(MapScroll, ReleaseWithoutAPressIsNothing) {
  MapScroll scroll = scrolledTo(3000);
  scroll.press(0, 0, 0);
  ASSERT_TRUE(scroll.release(0, 300, 0.1) == std::nullopt);
  const double velocity = scroll.velocity();
  // This point equals the original press, so if the first release had not cleared the drag start,
  // it would be taken for a tap.
  EXPECT_EQ(scroll.release(0, 0, 0.2), std::nullopt);  // the drag already ended
  EXPECT_DOUBLE_EQ(scroll.velocity(), velocity);
}

TEST(MapScroll, PressStopsAFling) {
  MapScroll scroll = scrolledTo(3000);
  scroll.press(0, 0, 0);
  (void)scroll.release(0, 200, 0.1);
  ASSERT_DOUBLE_EQ(scroll.velocity(), 800);
  scroll.press(10, 10, 0.5);
  EXPECT_DOUBLE_EQ(scroll.velocity(), 0);
  // The drag start holds the pointer position, the offset at the press and the time. The offset is
  // still 3000 because a release sets only the velocity; advance() does the moving.
  EXPECT_EQ(scroll.dragStart(), (DragStart{10, 10, 3000, 0.5}));
}

TEST(MapScroll, FlingDecaysToFourPercentPerSecond) {
  MapScroll scroll = scrolledTo(3000);
  scroll.press(0, 0, 0);
  (void)scroll.release(0, 200, 0.1);  // +800 px/s
  scroll.advance(0.1, kTop);
  // 3000 + 800 * 0.1 = 3080. Decaying first would give about 3058.
  EXPECT_DOUBLE_EQ(scroll.offset(), 3080);  // moves by the velocity before it decays
  double velocity = 800 * std::pow(0.04, 0.1);
  EXPECT_NEAR(scroll.velocity(), velocity, 1e-9);
  // Nine more steps make ten, and ten factors of 0.04^0.1 multiply to 0.04, so the decay over a
  // second does not depend on how it is cut into steps.
  for (int i = 0; i < 9; ++i)
    scroll.advance(0.1, kTop);
  EXPECT_NEAR(scroll.velocity(), 800 * 0.04, 1e-9);  // one second after the release: 4 %
  velocity = scroll.velocity();
  scroll.advance(0, kTop);
  EXPECT_DOUBLE_EQ(scroll.velocity(), velocity);  // no time, no change
}

TEST(MapScroll, FlingStopsAtEitherEndWhileItsVelocityKeepsDecaying) {
  struct Case {
    double from;
    double dy;  // of the drag that started the fling
    double end;
  };
  const Case cases[] = {{7440, 200, 7452}, {30, -200, 0}};
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(c.from);
    scroll.press(0, 0, 0);
    (void)scroll.release(0, c.dy, 0.1);  // no move: the offset stays where it was
    double velocity = scroll.velocity();
    for (int i = 0; i < 5; ++i) {
      // The first step already overshoots: 7440 + 80 = 7520 is clamped to 7452, and 30 - 80 = -50
      // to 0.
      scroll.advance(0.1, kTop);
      EXPECT_DOUBLE_EQ(scroll.offset(), c.end) << c.from;
      // Reaching the clamp does not zero the velocity; it fades by the same factor as in free
      // motion.
      EXPECT_NEAR(std::abs(scroll.velocity()), std::abs(velocity) * std::pow(0.04, 0.1), 1e-9);
      velocity = scroll.velocity();
    }
  }
}

TEST(MapScroll, WheelTowardsThePlayerMovesTowardsLevelOne) {
  struct Case {
    double from, delta, offset;
  };
  // The delta is subtracted from the offset and the result clamped: 50 - 120 = -70 becomes 0. A
  // NaN must be dropped before that, as it would otherwise stick in the offset.
  const Case cases[] = {
      {1000, 120, 880},
      {1000, -120, 1120},
      {50, 120, 0},
      {7400, -120, 7452},
      {1000, std::numeric_limits<double>::quiet_NaN(), 1000},  // nonsense from the device
  };
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(c.from);
    scroll.wheel(c.delta, kTop);
    EXPECT_DOUBLE_EQ(scroll.offset(), c.offset) << c.from << " " << c.delta;
    EXPECT_DOUBLE_EQ(scroll.velocity(), 0);  // the wheel gives no fling
  }
}

TEST(MapScroll, FocusPutsTheTopLevelInView) {
  MapScroll scroll;
  scroll.focus(1, 800, 1);
  EXPECT_DOUBLE_EQ(scroll.offset(), 0);
  scroll.focus(57, 800, kTop);
  // 440 is 0.55 of the 800 px height. Level 1 cannot be placed that way, because its offset is
  // held at 0.
  EXPECT_DOUBLE_EQ(nodeY(57, 800, scroll.offset()), 440);
}

TEST(MapScroll, RedrawsOnMotionADragOrAfter66Ms) {
  enum class Setup { still, flinging, slowFling, dragging, wheeled };
  struct Case {
    Setup setup;
    double now;                  // last draw at 1.0
    std::optional<double> step;  // none: no redraw
  };
  const Case cases[] = {
      {Setup::still, 1.0, std::nullopt},
      {Setup::still, 1.05, std::nullopt},
      {Setup::still, 1.065, std::nullopt},
      {Setup::still, 1.07, 0.07},
      {Setup::still, 1.5, 0.1},           // a long pause advances at most 0.1 s
      {Setup::still, 0.5, std::nullopt},  // the clock went back: nothing moved
      {Setup::flinging, 1.01, 0.01},
      {Setup::slowFling, 1.01, std::nullopt},
      {Setup::dragging, 1.01, 0.01},
      {Setup::wheeled, 1.01, 0.01},
  };
  for (const Case& c : cases) {
    MapScroll scroll = scrolledTo(3000);
    scroll.markDrawn(1.0);
    switch (c.setup) {
      case Setup::still:
        break;
      case Setup::flinging:   // 1.2 px/s: still moving
      case Setup::slowFling:  // 1 px/s counts as still
        // Both distances are beyond the 8 px of a tap, so each release sets a velocity: 0.4 * 15 /
        // 5 = 1.2 and 0.4 * 12.5 / 5 = 1, on either side of the threshold.
        scroll.press(0, 0, 0);
        (void)scroll.release(0, c.setup == Setup::flinging ? 15 : 12.5, 5);
        scroll.markDrawn(1.0);
        break;
      case Setup::dragging:
        // The pointer has not moved yet; being held down is enough for a redraw.
        scroll.press(0, 0, 1.0);
        break;
      case Setup::wheeled:
        // The wheel leaves no velocity, so this redraw comes from the offset, now 2999, differing
        // from the 3000 noted at the last draw.
        scroll.wheel(1, kTop);
        break;
    }
    // The step is the time since the last draw, kept between 0 and 0.1 s. It is empty when nothing
    // calls for a redraw.
    const auto step = scroll.redrawStep(c.now);
    ASSERT_EQ(step.has_value(), c.step.has_value()) << static_cast<int>(c.setup) << " " << c.now;
    if (step) {
      EXPECT_NEAR(*step, *c.step, 1e-9) << static_cast<int>(c.setup) << " " << c.now;
    }
  }
}

TEST(MapScroll, FirstFrameDrawsAndAClockGoingBackStepsZero) {
  MapScroll scroll;  // last draw: time 0, offset -1
  // A step of zero differs from no step: the frame is drawn, but no time passes. Offset 0 differs
  // from the initial -1, which forces this first draw.
  EXPECT_EQ(scroll.redrawStep(0), 0.0);
  scroll.markDrawn(5.0);
  scroll.wheel(-10, kTop);
  // The wheel moved the offset, so a draw is due even though the clock went back; the elapsed -1 s
  // is raised to 0 so that nothing runs backwards.
  EXPECT_EQ(scroll.redrawStep(4.0), 0.0);
}

}  // namespace
}  // namespace pellora::map
