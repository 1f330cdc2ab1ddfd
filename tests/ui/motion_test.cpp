// Easing curves and motions at chosen times. Reference values of the curves come from an
// exact rational bisection of the Bézier, done apart from the game's code.
#include "ui/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pellora::ui {
namespace {

// The second number of each curve is above 1, which lifts the curve past 1 before it settles back.
// Cards and stars therefore grow beyond full size for a moment.
const Easing kCard{0.3, 1.4, 0.5, 1};  // cards entering
const Easing kStar{0.3, 1.6, 0.5, 1};  // stars popping

TEST(Easing, MatchesTheCurveAtChosenTimes) {
  struct Case {
    const char* name;
    Easing curve;
    double t, value;
  };
  const Case cases[] = {
      {"ease", Easing::ease(), 0.1, 0.094796306}, {"ease", Easing::ease(), 0.5, 0.802403388},
      {"ease", Easing::ease(), 0.9, 0.994316477}, {"card", kCard, 0.1, 0.414424326},
      {"card", kCard, 0.25, 0.826193523},         {"card", kCard, 0.5, 1.048828113},
      {"card", kCard, 0.75, 1.027279461},         {"star", kStar, 0.25, 0.914186739},
      {"star", kStar, 0.5, 1.110044471},          {"star", kStar, 0.9, 1.007748858},
      {"linear", Easing::linear(), 0.3, 0.3},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.curve(c.t), c.value, 1e-6) << c.name << " at " << c.t;
}

TEST(Easing, StartsAtZeroEndsAtOneAndClampsTime) {
  for (const Easing e : {Easing::ease(), kCard, kStar, Easing::linear(), Easing::easeInOut()}) {
    EXPECT_EQ(e(0), 0);
    EXPECT_EQ(e(1), 1);
    EXPECT_EQ(e(-2), 0);
    EXPECT_EQ(e(7), 1);
    // NaN compares false with everything, so clamping has to send it to the start explicitly, or
    // it would spread into every pose.
    EXPECT_EQ(e(std::numeric_limits<double>::quiet_NaN()), 0);
  }
}

TEST(Easing, SpringyCurvesOvershootAndSettle) {
  double peak = 0;
  // Sampling in steps of 1/200 can just miss the true peak, hence the wider tolerance below.
  for (int i = 1; i < 200; ++i)
    peak = std::max(peak, kStar(i / 200.0));
  EXPECT_NEAR(peak, 1.1102, 5e-4);
  double previous = 0;  // plain ease never goes back
  for (int i = 1; i <= 100; ++i) {
    EXPECT_GE(Easing::ease()(i / 100.0), previous);
    previous = Easing::ease()(i / 100.0);
  }
}

TEST(Motion, CardEntranceGrowsFromSevenTenths) {
  const Motion enter = Motion::enter(Pose{0, 0.7}, 0.35, kCard);
  EXPECT_EQ(enter.at(0), (Pose{0, 0.7}));
  EXPECT_EQ(enter.at(-1), (Pose{0, 0.7}));
  const Pose half = enter.at(0.175);
  EXPECT_NEAR(half.scale, 0.7 + 0.3 * 1.048828113, 1e-6);  // past full size: the spring
  // Opacity runs from 0 to 1, so it equals the curve's value and passes 1 as well: a motion does
  // not clamp it.
  EXPECT_NEAR(half.opacity, 1.048828113, 1e-6);
  EXPECT_EQ(enter.at(0.35), Pose{});
  EXPECT_TRUE(enter.settled(0.35));
  EXPECT_FALSE(enter.settled(0.34));
}

TEST(Motion, StarsPopOneAfterTheOther) {
  struct Case {
    double delay, t, scale, rotate;
  };
  // Until its delay has passed a star holds its start pose. After that the curve sees (t - delay)
  // / 0.5: at 0.53 with delay 0.28 that is 0.5, and the star has turned past upright to about 4.4
  // degrees.
  const Case cases[] = {
      {0, 0, 0, -40},      {0, 0.125, 0.914186739, -40 + 40 * 0.914186739},
      {0.28, 0.2, 0, -40}, {0.28, 0.28 + 0.25, 1.110044471, -40 + 40 * 1.110044471},
      {0.56, 0.5, 0, -40}, {0.56, 1.06, 1, 0},
  };
  for (const Case& c : cases) {
    const Pose p = Motion::enter(Pose{1, 0, -40}, 0.5, kStar, c.delay).at(c.t);
    EXPECT_NEAR(p.scale, c.scale, 1e-6) << c.delay << " " << c.t;
    // Turning through 40 degrees magnifies the curve's error 40 times, so the tolerance is looser
    // than for scale.
    EXPECT_NEAR(p.rotate, c.rotate, 1e-4) << c.delay << " " << c.t;
  }
}

TEST(Motion, ToastFadesAndRisesLate) {
  // Leaving runs from the resting pose to the given one, between 2.6 and 3.0 s, and then stays
  // there. At 2.8 it is halfway, so dy is -4.
  const Motion leave = Motion::leave(Pose{0, 1, 0, 0, -8}, 2.6, 0.4, Easing::linear());
  EXPECT_EQ(leave.at(1), Pose{});
  EXPECT_EQ(leave.at(2.6), Pose{});
  EXPECT_NEAR(leave.at(2.8).opacity, 0.5, 1e-9);
  EXPECT_NEAR(leave.at(2.8).dy, -4, 1e-9);
  EXPECT_EQ(leave.at(3.01), (Pose{0, 1, 0, 0, -8}));
  EXPECT_EQ(leave.at(9), (Pose{0, 1, 0, 0, -8}));
}

TEST(Motion, SpinnerTurnsOnceASecondForEver) {
  const Motion spin = Motion::spin(1);
  EXPECT_NEAR(spin.at(0.25).rotate, 90, 1e-9);
  // Three and a half turns are 1260 degrees; the angle wraps at each full turn, leaving 180.
  EXPECT_NEAR(spin.at(3.5).rotate, 180, 1e-9);
  EXPECT_FALSE(spin.settled(100));
}

TEST(Pose, CombinesAndBlends) {
  const Pose a{0.5, 2, 10, 1, 2}, b{0.5, 0.5, 20, 3, 4};
  // Opacity and scale multiply, while rotation and offsets add.
  EXPECT_EQ(a.combined(b), (Pose{0.25, 1, 30, 4, 6}));
  EXPECT_EQ(Pose{}.toward(Pose{1, 0.98, 0, 0, 2}, 0.5), (Pose{1, 0.99, 0, 0, 1}));
  EXPECT_TRUE(Pose{}.identity());
  EXPECT_FALSE(a.identity());
}

}  // namespace
}  // namespace pellora::ui
