/*
 * Checks where tubes are placed in a window and which tube a point hits. Placement turns a tube
 * count, the kind of contents and the window frame into one common tube size and a bottom centre
 * for each tube. Hit testing then uses that same layout with the current tube count, which may
 * differ from the number of places. Expected numbers are worked by hand from the window sizes.
 */
#include "board/tube_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora {
namespace {

// Width, height, and the bands kept free at the top and bottom, which leave 720 - 134 - 84 = 502
// for the tubes.
constexpr BoardFrame kWide{1280, 720, 134, 84};

TEST(TubeLayout, PlacesTheWorkedExamples) {
  struct Case {
    const char* name;
    int count;
    bool balls;
    BoardFrame frame;
    double tw, th;
    std::vector<double> xs;       // centres, in index order (only as many as given)
    std::vector<double> bottoms;  // bottoms, in index order (only as many as given)
  };
  // With fourteen tubes a row is 620 wide, so the spacing is 620 / 7 = 88.57 and the width 0.62 of
  // that, 54.914. A height of 3.6 widths would be 197.7, but each row has (502 - 40) / 2 = 231 and
  // a tube may fill 0.78 of it, giving 180.18. Six tubes in one row stop at a width of 64.
  const Case cases[] = {
      {"six in one row",
       6,
       false,
       kWide,
       64,
       230.4,
       {381.67, 485, 588.33, 691.67, 795, 898.33},
       {510.2, 510.2, 510.2, 510.2, 510.2, 510.2}},
      {"fourteen in two rows of seven",
       14,
       false,
       kWide,
       54.914,
       180.18,
       {374.29, 462.86, 551.43, 640, 728.57, 817.14, 905.71, 374.29},
       {369.59, 369.59, 369.59, 369.59, 369.59, 369.59, 369.59, 600.59}},
      {"thirteen: a centred second row of six",
       13,
       false,
       kWide,
       54.914,
       180.18,
       {374.29, 462.86, 551.43, 640, 728.57, 817.14, 905.71, 418.57, 507.14, 595.71, 684.29, 772.86,
        861.43},
       {369.59, 369.59, 369.59, 369.59, 369.59, 369.59, 369.59, 600.59, 600.59, 600.59, 600.59,
        600.59, 600.59}},
      // 390 wide: a row of 370, tube width 370 / 4 * 0.62.
      {"a narrow window",
       4,
       false,
       {390, 720, 134, 84},
       57.35,
       206.46,
       {56.25, 148.75, 241.25, 333.75},
       {498.23}},
      // Short window: the height decides, and the width follows it (th / 3.2).
      {"a short window", 4, false, {1280, 400, 134, 84}, 34.6125, 110.76, {}, {290.38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TubeLayout layout = placeTubes(c.count, c.balls, c.frame);
    ASSERT_EQ(layout.pos.size(), static_cast<std::size_t>(c.count));
    // The expected values are rounded, so half a hundredth of a pixel is allowed.
    EXPECT_NEAR(layout.tw, c.tw, 0.005);
    EXPECT_NEAR(layout.th, c.th, 0.005);
    for (std::size_t k = 0; k < c.xs.size(); ++k)
      EXPECT_NEAR(layout.pos[k].x, c.xs[k], 0.005) << "tube " << k;
    for (std::size_t k = 0; k < c.bottoms.size(); ++k)
      EXPECT_NEAR(layout.pos[k].y, c.bottoms[k], 0.005) << "tube " << k;
  }
}

TEST(TubeLayout, TwoRowsFromEightTubesOrFromSixBalls) {
  struct Case {
    int count;
    bool balls;
    int rows;
  };
  // The cases sit on both sides of each switch: 7 and 8 tubes for liquid, 5 and 6 for balls.
  const Case cases[] = {
      {1, false, 1}, {7, false, 1}, {8, false, 2}, {16, false, 2},
      {5, true, 1},  {6, true, 2},  {7, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << (c.balls ? " balls" : " liquid"));
    const TubeLayout layout = placeTubes(c.count, c.balls, kWide);
    int rows = 1;
    // The margin of one pixel keeps rounding within a row from counting as a second row.
    for (const gfx::Point& p : layout.pos)
      if (p.y > layout.pos.front().y + 1) rows = 2;
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(TubeLayout, SixBallsStandThreeToARow) {
  const TubeLayout layout = placeTubes(6, true, kWide);
  ASSERT_EQ(layout.pos.size(), 6u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(layout.pos[k].x, layout.pos[k + 3].x);
    EXPECT_LT(layout.pos[k].y, layout.pos[k + 3].y);
  }
  // The middle column stands at the centre of the window, 1280 / 2.
  EXPECT_NEAR(layout.pos[1].x, 640, 1e-9);
}

TEST(TubeLayout, NoTubesNoPlaces) {
  EXPECT_TRUE(placeTubes(0, false, kWide).pos.empty());
}

TEST(TubeHit, BoxReachesAboveAndBelowTheGlass) {
  // Three tubes stand far enough apart that their boxes do not overlap.
  const TubeLayout layout = placeTubes(3, false, kWide);  // tw 64, th 230.4
  // The middle tube is used, so that points past either side also show that its neighbours do not
  // answer.
  const double x = layout.pos[1].x;
  const double bottom = layout.pos[1].y;
  const double tw = layout.tw;
  const double th = layout.th;
  struct Case {
    const char* name;
    gfx::Point p;
    int hit;
  };
  // With a width of 64 the box reaches 54.4 to each side, 64 above the glass and 25.6 below it.
  // Points lie 0.01 off each edge, so rounding cannot decide the result.
  const Case cases[] = {
      {"middle of the glass", {x, bottom - th / 2}, 1},
      {"just under one width above the top", {x, bottom - th - tw + 0.01}, 1},
      {"just over one width above the top", {x, bottom - th - tw - 0.01}, -1},
      {"just above 0.4 widths below the bottom", {x, bottom + 0.4 * tw - 0.01}, 1},
      {"just over 0.4 widths below the bottom", {x, bottom + 0.4 * tw + 0.01}, -1},
      {"just inside 0.85 widths to the right", {x + 0.85 * tw - 0.01, bottom - 10}, 1},
      {"just inside 0.85 widths to the left", {x - 0.85 * tw + 0.01, bottom - 10}, 1},
      {"just over 0.85 widths to the left", {x - 0.85 * tw - 0.01, bottom - 10}, -1},
      {"just over 0.85 widths to the right", {x + 0.85 * tw + 0.01, bottom - 10}, -1},
      {"far above every tube", {x, 10}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hitTube(layout, 3, c.p), c.hit);
  }
}

TEST(TubeHit, WhereBoxesOverlapTheHigherIndexWins) {
  // Fourteen tubes: neighbours' boxes overlap at their midline, and the first row's box reaches
  // into the second row's box.
  const TubeLayout layout = placeTubes(14, false, kWide);
  // Neighbours are 88.57 apart, so the midline is 44.29 from each, inside the 0.85 * 54.914 =
  // 46.68 that a box reaches.
  const double midX = (layout.pos[0].x + layout.pos[1].x) / 2;
  EXPECT_EQ(hitTube(layout, 14, {midX, layout.pos[0].y - 20}), 1);
  const double between = layout.pos[0].y + 0.2 * layout.tw;  // below row one, above row two
  // Makes sure the point really lies in both boxes: it is at about 380.6, while the lower box
  // starts at 365.5 and the upper one ends at 391.6. Otherwise a hit on 7 would say nothing about
  // precedence.
  ASSERT_GT(between, layout.pos[7].y - layout.th - layout.tw);
  EXPECT_EQ(hitTube(layout, 14, {layout.pos[0].x, between}), 7);
}

TEST(TubeHit, PlacesWithoutATubeAreNeverHit) {
  const TubeLayout layout = placeTubes(6, false, kWide);
  const gfx::Point onLast{layout.pos[5].x, layout.pos[5].y - 20};
  EXPECT_EQ(hitTube(layout, 6, onLast), 5);
  // The layout still holds six places but only five tubes remain, as after an undo that removes a
  // tube.
  EXPECT_EQ(hitTube(layout, 5, onLast), -1);
  EXPECT_EQ(hitTube(layout, 9, onLast), 5);  // more tubes than places: only places count
}

}  // namespace
}  // namespace pellora
