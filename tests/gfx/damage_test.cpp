// The damage a frame gathers: boxes merged when they overlap, a bounding box past too many,
// everything absorbing the rest, nonsense left out.
#include "gfx/damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace pellora::gfx {
namespace {

TEST(Damage, GathersBoxesMergingThoseThatOverlap) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> boxes;
  };
  // In the case with three boxes the last spans x 5 to 35 and overlaps both earlier ones, so all
  // become one box from 0 to 40. The expected boxes are compared in order.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"apart", {{0, 0, 10, 10}, {20, 0, 10, 10}}, {{0, 0, 10, 10}, {20, 0, 10, 10}}},
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
      {"touching edges stay apart",
       {{0, 0, 10, 10}, {10, 0, 10, 10}},
       {{0, 0, 10, 10}, {10, 0, 10, 10}}},
      {"a merge that reaches a third",
       {{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 0, 30, 5}},
       {{0, 0, 40, 10}}},
      {"inside another", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
      {"empty and nonsense left out",
       {{0, 0, 0, 10}, {0, 0, 10, -1}, {nan, 0, 5, 5}, {0, 0, INFINITY, 5}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Damage d;
    for (const Rect& r : c.added)
      d.add(r);
    EXPECT_FALSE(d.whole());
    EXPECT_EQ(d.none(), c.boxes.empty());
    EXPECT_EQ(d.boxes(), c.boxes);
  }
}

TEST(Damage, PastTooManyBoxesKeepsTheirBoundingBox) {
  Damage d;
  // Boxes 10 wide at steps of 20 leave gaps, so none merge and the count reaches the limit
  // exactly.
  for (std::size_t i = 0; i < Damage::kMostBoxes; ++i)
    d.add({20.0 * static_cast<double>(i), 0, 10, 10});
  EXPECT_EQ(d.boxes().size(), Damage::kMostBoxes);
  // This box touches none of the row, so only the count can cause the collapse; the bounding box
  // then ends at y 100 + 10 = 110.
  d.add({0, 100, 10, 10});
  ASSERT_EQ(d.boxes().size(), 1u);
  EXPECT_EQ(d.boxes()[0], (Rect{0, 0, 20.0 * (Damage::kMostBoxes - 1) + 10, 110}));
}

TEST(Damage, EverythingAbsorbsBoxesEitherWay) {
  Damage boxes = Damage::of({1, 2, 3, 4});
  Damage all = boxes;
  all.add(Damage::everything());
  EXPECT_TRUE(all.whole());
  // An empty list does not mean no damage: boxes() is also empty when everything is damaged, so
  // whole() has to be asked as well.
  EXPECT_TRUE(all.boxes().empty());
  all.add(Rect{5, 5, 5, 5});
  EXPECT_TRUE(all.boxes().empty());
  Damage other = Damage::everything();
  other.add(boxes);
  EXPECT_TRUE(other.whole());
  EXPECT_FALSE(Damage{}.whole());
  EXPECT_TRUE(Damage{}.none());
}

TEST(Damage, BoundsHoldEveryBox) {
  Damage d;
  EXPECT_TRUE(d.bounds().empty());
  d.add({-10, -10, 20, 20});
  d.add({90, 40, 20, 20});
  // x runs from -10 to 90 + 20 = 110 and y from -10 to 40 + 20 = 60.
  EXPECT_EQ(d.bounds(), (Rect{-10, -10, 120, 70}));
}

}  // namespace
}  // namespace pellora::gfx
