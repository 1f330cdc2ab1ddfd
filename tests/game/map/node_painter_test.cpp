#include "game/map/node_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace pellora::map {
namespace {

using gfx::Color;

TEST(NodePainter, StateSizeAndColoursFollowTheTopAndTheTenthLevels) {
  const std::array<Color, 2> gold{Color::hex("#ffe27a"), Color::hex("#f39a1e")};
  const std::array<Color, 2> pink{Color::hex("#ff8ad8"), Color::hex("#c2187a")};
  const std::array<Color, 2> blue{Color::hex("#7fd3ff"), Color::hex("#2a78d6")};
  const std::array<Color, 2> grey{Color::hex("#8b93a7"), Color::hex("#4b5266")};
  constexpr double pi = std::numbers::pi;
  struct Case {
    int n, top;
    double t;  // clock seconds: the pulse is 2 sin(4 t)
    NodeState state;
    double radius;
    std::array<Color, 2> colors;
  };
  const Case cases[] = {
      {1, 1, 0, NodeState::current, 30, gold},
      {1, 1, pi / 8, NodeState::current, 32, gold},      // the pulse at its widest
      {1, 1, 3 * pi / 8, NodeState::current, 28, gold},  // and at its narrowest
      {9, 10, pi / 8, NodeState::finished, 26, blue},    // only the current level pulses
      {10, 11, 0, NodeState::finished, 26 * 1.15, pink},
      {10, 10, 0, NodeState::current, 30 * 1.15, gold},  // a current tenth level stays gold
      {10, 10, pi / 8, NodeState::current, 32 * 1.15, gold},
      {10, 5, 0, NodeState::locked, 26 * 1.15, grey},
      {11, 10, 0, NodeState::locked, 26, grey},
      {120, 300, 0, NodeState::finished, 26 * 1.15, pink},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nodeState(c.n, c.top), c.state) << c.n << " of " << c.top;
    EXPECT_NEAR(nodeRadius(c.n, c.top, c.t), c.radius, 1e-9) << c.n << " of " << c.top;
    EXPECT_EQ(nodeColors(c.n, c.top), c.colors) << c.n << " of " << c.top;
  }
}

// The current node is drawn at one of 5 sizes a pixel apart: never more than half a pixel from
// the true pulse, at the widest and narrowest exactly.
TEST(NodePainter, ThePulseInStepsStaysWithinHalfAPixel) {
  constexpr double pi = std::numbers::pi;
  for (double t = -3; t < 3; t += 0.0137) {
    const PulseStep step = pulseStep(t);
    ASSERT_GE(step.index, -2) << t;
    ASSERT_LE(step.index, 2) << t;
    EXPECT_NEAR(nodeRadius(1, 1, step.t), 30 + step.index, 1e-9) << t;
    EXPECT_LE(std::abs(nodeRadius(1, 1, step.t) - nodeRadius(1, 1, t)), 0.5 + 1e-9) << t;
  }
  EXPECT_EQ(pulseStep(pi / 8).index, 2);
  EXPECT_EQ(pulseStep(3 * pi / 8).index, -2);
  EXPECT_EQ(pulseStep(0).index, 0);
  EXPECT_EQ(pulseStep(std::numeric_limits<double>::infinity()).index, 0);  // a broken clock
}

// Between one step and the next the pulse's pictures stay the same: nothing before the time
// nextPulseStep gives shows another step, and the step at that time is another one.
TEST(NodePainter, TheNextStepComesNeitherEarlyNorLate) {
  for (double t = -2; t < 2; t += 0.0093) {
    const int index = pulseStep(t).index;
    const double next = nextPulseStep(t);
    ASSERT_GT(next, t) << t;
    EXPECT_LT(next - t, 0.5) << t;  // the widest step, at the top of the swing, lasts 493 ms
    EXPECT_NE(pulseStep(next).index, index) << t;
    for (double u = t; u < next - 2e-4; u += 5e-4)
      ASSERT_EQ(pulseStep(u).index, index) << t << " then " << u;
  }
  // Late clock times keep their precision.
  const double late = 86400.0 * 40 + 0.3;
  EXPECT_NE(pulseStep(nextPulseStep(late)).index, pulseStep(late).index);
  const double broken = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(nextPulseStep(broken)));
}

TEST(NodePainter, NumbersFrom100OnAreSmaller) {
  struct Case {
    int n;
    double size;
  };
  const Case cases[] = {{1, 20}, {99, 20}, {100, 17}, {1234, 17}};
  for (const Case& c : cases)
    EXPECT_EQ(numberSize(c.n), c.size) << c.n;
}

TEST(NodePainter, StarsAreGoldUpToTheLevelsCount) {
  for (int gold = 0; gold <= 3; ++gold) {
    gfx::Canvas canvas = gfx::Canvas::image(80, 40);
    canvas.clear(Color::white());
    paintStars(canvas, 40, 24, gold);
    for (int i = 0; i < 3; ++i) {
      // Each star's centre: 16 px apart, the middle one 4 px higher.
      const Color c = canvas.pixelAt(40 + (i - 1) * 16, i == 1 ? 20 : 24);
      const bool isGold = c == Color::hex("#ffd23a");
      EXPECT_EQ(isGold, i < gold) << gold << " stars, star " << i << " is " << c.toHex();
      if (!isGold) {
        EXPECT_LT(c.r, 200) << "a dark star";
      }
    }
    // The points reach 8 px out (the outline's mitre a little further): straight up from the
    // middle star's centre, 7 px is inked and 12 px is not.
    EXPECT_LT(canvas.pixelAt(40, 13).r, 250) << gold;
    EXPECT_EQ(canvas.pixelAt(40, 8).toHex(), "#ffffff") << gold;
  }
}

}  // namespace
}  // namespace pellora::map
