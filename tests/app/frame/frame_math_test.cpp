/*
 * Checks the arithmetic that turns platform readings and clock times into sizes, time steps and
 * opacities. The tests run tables of inputs and expected results, chosen mostly at the edges where
 * a value is capped, rounded or refused.
 */
#include "app/frame/frame_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace pellora::app {
namespace {

TEST(FrameMath, RatioIsThePlatformsCappedAtTwoAndOneWhenItGivesNone) {
  struct Case {
    double platform, used;
  };
  // NaN compares false with everything, so a bare check for zero or less would let it through.
  // Infinity counts as no ratio and gives 1, not the cap of 2.
  const Case cases[] = {{1, 1},
                        {1.25, 1.25},
                        {1.5, 1.5},
                        {2, 2},
                        {3, 2},
                        {2.0001, 2},
                        {0, 1},
                        {-1, 1},
                        {std::numeric_limits<double>::quiet_NaN(), 1},
                        {std::numeric_limits<double>::infinity(), 1}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(cappedRatio(c.platform), c.used) << c.platform;
}

TEST(FrameMath, SurfacePixelsAreLogicalTimesRatioRoundedToTheNearestPixel) {
  struct Case {
    double width, height, ratio;
    PixelSize pixels;
  };
  // The 333 x 517 row needs rounding both ways: cutting off would give 568 for the height, and
  // rounding up 367 for the width.
  const Case cases[] = {
      {1100, 800, 1, {1100, 800}},
      {1100, 800, 2, {2200, 1600}},
      {1101, 801, 1.5, {1652, 1202}},  // 1651.5 and 1201.5 round up
      {360, 520, 1.25, {450, 650}},
      {333, 517, 1.1, {366, 569}},  // 366.3, 568.7
      {0, 0, 2, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(surfacePixels(c.width, c.height, c.ratio), c.pixels)
        << c.width << "x" << c.height << " at " << c.ratio;
  }
}

TEST(FrameMath, FrameStepIsSecondsCappedAtFiftyMilliseconds) {
  struct Case {
    Millis previous, now;
    double step;
  };
  // A clock that runs backwards, 500 to 400, gives a step of 0 rather than -0.1.
  const Case cases[] = {
      {0, 16, 0.016}, {100, 150, 0.05}, {100, 151, 0.05}, {0, 2000, 0.05},  // a stall
      {500, 500, 0},  {500, 400, 0},                                        // never negative
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(frameStep(c.previous, c.now), c.step) << c.previous << " -> " << c.now;
  }
}

TEST(FrameMath, AFrameAfterTheLoopSleptStepsOneFramePeriod) {
  struct Case {
    Millis previous, now;
    bool afterIdle;
    double step;
  };
  // After a sleep the elapsed time is not used at all: 20 ms, a minute and even a backwards clock
  // all give 0.016.
  const Case cases[] = {
      {0, 16, false, 0.016},    {0, 2000, false, 0.05},  // going on: the time since, capped
      {0, 2000, true, 0.016},   {0, 20, true, 0.016},    // after a sleep: one frame period
      {0, 60'000, true, 0.016}, {500, 400, true, 0.016},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(frameStep(c.previous, c.now, c.afterIdle), c.step)
        << c.previous << " -> " << c.now << (c.afterIdle ? " after a sleep" : "");
  }
}

TEST(FrameMath, DebugSwitchIsOnOnlyForExactlyOne) {
  struct Case {
    std::optional<std::string> stored;
    bool on;
  };
  // The stored text is compared as it stands, with no trimming and no reading as a number.
  const Case cases[] = {{"1", true},     {std::nullopt, false}, {"0", false},  {"", false},
                        {"true", false}, {" 1", false},         {"1 ", false}, {"11", false}};
  for (const Case& c : cases)
    EXPECT_EQ(debugSwitch(c.stored), c.on) << c.stored.value_or("<none>");
}

TEST(FrameMath, SplashTimingAndFade) {
  // The pair is when the fade starts and when the splash is gone. Normally the 450 ms fade ends at
  // 1650, before the removal at 1700; in the short form the splash goes after 50 ms, still at 8/9
  // opacity.
  EXPECT_EQ(splashTiming(false), (SplashTiming{1200, 1700}));
  EXPECT_EQ(splashTiming(true), (SplashTiming{0, 50}));
  struct Case {
    Millis sinceFade;
    double opacity;
  };
  // The opacity is 1 - t/450 held between 0 and 1: 45 ms gives 0.9, while -5 stays at 1 and 500 at
  // 0.
  const Case cases[] = {{-5, 1},          {0, 1},   {45, 0.9}, {225, 0.5},
                        {449, 1.0 / 450}, {450, 0}, {500, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(splashOpacity(c.sinceFade), c.opacity, 1e-9) << c.sinceFade;
}

}  // namespace
}  // namespace pellora::app
