/*
 * Checks how a polyline becomes evenly spaced path dots. The table gives each polyline its
 * expected centres and angles. Spacing is measured along the joined length of the segments, so the
 * distance left over from one segment carries into the next.
 */
#include "game/map/map_painter.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace pellora::map {
namespace {

TEST(MapPainter, PathDotsComeEvery18PxAlongTheWholeLine) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    const char* what;
    std::vector<gfx::Point> points;
    std::vector<PathDot> dots;
  };
  // Dots lie at 1, 19 and 37 px of path length. With a 10 px first leg, the second dot falls 19 -
  // 10 = 9 px down the next one, at (10, 9).
  const Case cases[] = {
      {"straight", {{0, 0}, {40, 0}}, {{{1, 0}, 0}, {{19, 0}, 0}, {{37, 0}, 0}}},
      {"the pattern runs on round a corner",
       {{0, 0}, {10, 0}, {10, 30}},
       {{{1, 0}, 0}, {{10, 9}, pi / 2}, {{10, 27}, pi / 2}}},
      {"upward and leftward lines point the same as their reverse",
       {{0, 0}, {0, -20}, {-20, -20}},
       {{{0, -1}, pi / 2}, {{0, -19}, pi / 2}, {{-17, -20}, 0}}},
      {"a repeated point adds nothing", {{0, 0}, {0, 0}, {20, 0}}, {{{1, 0}, 0}, {{19, 0}, 0}}},
      {"one point", {{5, 5}}, {}},
      {"a dash may begin just before the end", {{0, 0}, {19.5, 0}}, {{{1, 0}, 0}, {{19, 0}, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<PathDot> dots = pathDots(c.points);
    ASSERT_EQ(dots.size(), c.dots.size()) << c.what;
    for (std::size_t i = 0; i < dots.size(); ++i) {
      EXPECT_NEAR(dots[i].at.x, c.dots[i].at.x, 1e-9) << c.what << " dot " << i;
      EXPECT_NEAR(dots[i].at.y, c.dots[i].at.y, 1e-9) << c.what << " dot " << i;
      EXPECT_NEAR(dots[i].angle, c.dots[i].angle, 1e-9) << c.what << " dot " << i;
    }
  }
}

}  // namespace
}  // namespace pellora::map
