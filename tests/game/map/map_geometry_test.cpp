#include "game/map/map_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pellora::map {
namespace {

TEST(MapGeometry, LevelOneStands160AboveTheBottomAtOffsetZero) {
  for (double height : {520.0, 800.0, 1400.0}) {
    EXPECT_DOUBLE_EQ(nodeY(1, height, 0), height - 160) << height;
    // Each level stands one spacing above the one before; the offset moves them all down.
    EXPECT_DOUBLE_EQ(nodeY(7, height, 0) - nodeY(8, height, 0), 92) << height;
    EXPECT_DOUBLE_EQ(nodeY(8, height, 250) - nodeY(8, height, 0), 250) << height;
  }
}

TEST(MapGeometry, PathSwingsAroundTheMiddleByAtMost150) {
  struct Case {
    int n;
    double width;
    double x;
  };
  // sin(0.9) = 0.783327, sin(1.8) = 0.973848, sin(4.5) = -0.977530
  const Case cases[] = {
      {0, 1100, 550},
      {1, 1100, 550 + 150 * 0.783327},
      {2, 1100, 550 + 150 * 0.973848},
      {5, 1100, 550 - 150 * 0.977530},
      {1, 360, 180 + 100.8 * 0.783327},  // narrow: 0.28 of the width
      {5, 360, 180 - 100.8 * 0.977530},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(nodeX(c.n, c.width), c.x, 1e-3) << c.n << " " << c.width;
  for (int n = 1; n < 300; ++n)
    EXPECT_LE(std::abs(nodeX(n, 2000) - 1000), 150) << n;
}

TEST(MapGeometry, WorldsFollowEveryTwentyLevelsFromTheLooksSeed) {
  struct Case {
    int seed;
    int n;
    int world;
  };
  const Case cases[] = {
      {121, 1, 1},  {121, 20, 1}, {121, 21, 2}, {121, 101, 0}, {121, 120, 0},
      {131, 1, 5},  {131, 20, 5}, {131, 21, 0}, {131, 41, 1},  {141, 1, 3},
      {141, 40, 4}, {141, 41, 5}, {141, 61, 0}, {0, 1, 0},     {0, 121, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(worldIndex(c.n, c.seed, 6), c.world) << "seed " << c.seed << " level " << c.n;
  EXPECT_EQ(worldIndex(1, 121, 0), 0);  // no worlds at all
}

TEST(MapGeometry, WorldOfNamesTheConfiguredWorld) {
  const auto worlds = gameConfig().worlds;
  ASSERT_EQ(worlds.size(), 6u);
  EXPECT_EQ(worldOf(1, 121, worlds).name, "Autumn Woods");
  EXPECT_EQ(worldOf(1, 131, worlds).name, "Night Village");
  EXPECT_EQ(worldOf(1, 141, worlds).name, "Sun Desert");
  EXPECT_EQ(worldOf(21, 131, worlds).name, "Green Meadow");
}

TEST(MapGeometry, ClampHoldsTheOffsetBetweenZeroAndTopPlus24Levels) {
  struct Case {
    double offset;
    int top;
    double clamped;
  };
  const Case cases[] = {
      {-5, 1, 0},
      {0, 1, 0},
      {1000, 1, 1000},
      {2300, 1, 2300},
      {2300.5, 1, 2300},
      {1e12, 1, 2300},
      {-1e12, 57, 0},
      {7452, 57, 7452},
      {7453, 57, 7452},
      {5000, 57, 5000},
      {std::numeric_limits<double>::quiet_NaN(), 57, 0},
      {std::numeric_limits<double>::infinity(), 57, 7452},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(clampOffset(c.offset, c.top), c.clamped) << c.offset << " " << c.top;
}

TEST(MapGeometry, LargestOffsetShowsLevelTopPlus25WhereLevelOneStartsOut) {
  for (int top : {1, 10, 57, 400})
    for (double height : {520.0, 800.0})
      EXPECT_DOUBLE_EQ(nodeY(top + 25, height, maxOffset(top)), height - 160) << top;
}

TEST(MapGeometry, FocusPutsTheLevelAt55PercentUnlessTheClampMovesIt) {
  struct Case {
    int n;
    int top;
    double height;
    double offset;
  };
  const Case cases[] = {
      {1, 1, 800, 0},       // would be -200: clamped, level 1 stays 160 above the bottom
      {2, 2, 800, 0},       // -108
      {3, 3, 800, -16},     // still clamped to 0
      {4, 4, 800, 76},      // 3 * 92 - 640 + 440
      {57, 57, 800, 4952},  // 56 * 92 - 200
      {57, 57, 520, 56 * 92 - 360 + 286},
      {40, 5, 800, 29 * 92},  // beyond the range: the largest offset
  };
  for (const Case& c : cases) {
    const double expected = std::max(0.0, c.offset);
    EXPECT_DOUBLE_EQ(focusOffset(c.n, c.height, c.top), expected) << c.n << " " << c.height;
  }
  for (double height : {520.0, 800.0, 1000.0}) {
    const double offset = focusOffset(57, height, 57);
    EXPECT_NEAR(nodeY(57, height, offset), 0.55 * height, 1e-9) << height;
  }
  EXPECT_DOUBLE_EQ(nodeY(1, 800, focusOffset(1, 800, 1)), 640);
}

TEST(MapGeometry, ReferenceLevelIsTheNodeNearestTheMiddleHalvesUp) {
  struct Case {
    double offset;
    double height;
    int level;
  };
  const Case cases[] = {
      {0, 800, 4},      // (0 + 400 - 160) / 92 = 2.61 -> 3, level 4
      {81.9, 800, 4},   // 3.499
      {82, 800, 5},     // exactly 3.5 rounds up
      {0, 780, 4},      // exactly 2.5 rounds up too, not to the even 2
      {0, 504, 2},      // (252 - 160) / 92 = 1.0
      {0, 320, 1},      // 0 -> level 1
      {0, 200, 1},      // below level 1: still level 1
      {-286, 800, 1},   // exactly -0.5 rounds up to 0
      {4952, 800, 57},  // focused on 57 (0.55 of the height, nearest the middle)
  };
  for (const Case& c : cases)
    EXPECT_EQ(referenceLevel(c.offset, c.height), c.level) << c.offset << " " << c.height;
  // The level found is the one whose node is nearest the view's centre.
  for (double offset = 0; offset < 3000; offset += 37) {
    const int r = referenceLevel(offset, 800);
    for (int n = std::max(1, r - 2); n <= r + 2; ++n)
      EXPECT_LE(std::abs(nodeY(r, 800, offset) - 400), std::abs(nodeY(n, 800, offset) - 400) + 1e-9)
          << offset;
  }
}

TEST(MapGeometry, AtMostTwentyFiveLevelsAreDrawnAroundTheReference) {
  struct Case {
    int reference;
    LevelRange range;
  };
  const Case cases[] = {
      {1, {1, 13}}, {12, {1, 24}}, {13, {1, 25}}, {14, {2, 26}}, {57, {45, 69}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drawnLevels(c.reference), c.range) << c.reference;
    EXPECT_LE(c.range.last - c.range.first + 1, 25);
  }
}

TEST(MapGeometry, PropsArePickedBySevenTimesTheLevel) {
  struct Case {
    int n;
    int count;
    int index;
  };
  const Case cases[] = {{1, 6, 1}, {2, 6, 2}, {5, 6, 5}, {6, 6, 0},
                        {1, 7, 0}, {3, 7, 0}, {3, 4, 1}, {1, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(propIndex(c.n, c.count), c.index) << c.n << "/" << c.count;
}

TEST(MapGeometry, PropsStandBesideThePathKeepingTheirAspect) {
  struct Case {
    int n;
    int pictureWidth, pictureHeight;
    PropBox box;
  };
  // Node at (500, 300); height 70 + 18 (n mod 3); centre 90 + 18 (n mod 4) right for odd n,
  // left for even n; top edge at y - height + 20.
  const Case cases[] = {
      {1, 100, 200, {608 - 22, 232, 44, 88}}, {2, 100, 200, {374 - 26.5, 214, 53, 106}},
      {3, 64, 64, {644 - 35, 250, 70, 70}},   {4, 300, 100, {410 - 132, 232, 264, 88}},
      {5, 10, 0, {608, 214, 0, 106}},  // a picture without height has no width
  };
  for (const Case& c : cases) {
    const PropBox box = propBox(c.n, 500, 300, c.pictureWidth, c.pictureHeight);
    EXPECT_DOUBLE_EQ(box.x, c.box.x) << c.n;
    EXPECT_DOUBLE_EQ(box.y, c.box.y) << c.n;
    EXPECT_DOUBLE_EQ(box.width, c.box.width) << c.n;
    EXPECT_DOUBLE_EQ(box.height, c.box.height) << c.n;
    EXPECT_DOUBLE_EQ(box.y + box.height, 320) << c.n;  // 20 px below the node's centre
  }
}

TEST(MapGeometry, TapsFindTheNodeWithin34PxInTheSearchRange) {
  const MapView view{1100, 800};
  const double offset = 3000;
  const int top = 40;  // searched: levels 10 to 65
  auto at = [&](int n, double dx, double dy) {
    return hitLevel(nodeX(n, view.width) + dx, nodeY(n, view.height, offset) + dy, view, offset,
                    top);
  };
  struct Case {
    int n;
    double dx, dy;
    std::optional<int> hit;
  };
  const Case cases[] = {
      {40, 0, 0, 40},
      {40, 33.9, 0, 40},
      {40, 0, -33.9, 40},
      {40, 24, 24, 40},
      {40, 34, 0, std::nullopt},
      {40, 0, 40, std::nullopt},
      {10, 0, 0, 10},
      {9, 0, 0, std::nullopt},
      {65, 0, 0, 65},
      {66, 0, 0, std::nullopt},
      {41, 0, 0, 41},
  };
  for (const Case& c : cases)
    EXPECT_EQ(at(c.n, c.dx, c.dy), c.hit) << c.n << " " << c.dx;
  // Near the start the search begins at level 1.
  EXPECT_EQ(hitLevel(nodeX(1, 1100), nodeY(1, 800, 0), view, 0, 5), 1);
}

// A record may hold any top up to the end of int: the range, the focus and the taps keep
// their meaning there instead of wrapping to negative levels (or searching for ever).
TEST(MapGeometry, TopsAtTheEndOfIntKeepTheirMeaning) {
  const MapView view{1100, 800};
  for (const int top :
       {1'000'000'000, std::numeric_limits<int>::max() - 25, std::numeric_limits<int>::max()}) {
    const double largest = maxOffset(top);
    EXPECT_DOUBLE_EQ(largest, (static_cast<double>(top) + 24) * 92) << top;
    EXPECT_DOUBLE_EQ(clampOffset(1e300, top), largest) << top;
    const double focused = focusOffset(top, view.height, top);
    EXPECT_GT(focused, 0) << top;
    EXPECT_NEAR(nodeY(top, view.height, focused), 0.55 * view.height, 1e-3) << top;
    // The node of `top` is hit where it stands; one just above it too, while it exists.
    EXPECT_EQ(hitLevel(nodeX(top, 1100), nodeY(top, 800, focused), view, focused, top), top);
    const int above = top == std::numeric_limits<int>::max() ? top : top + 1;
    EXPECT_EQ(hitLevel(nodeX(above, 1100), nodeY(above, 800, focused), view, focused, top), above);
  }
}

}  // namespace
}  // namespace pellora::map
