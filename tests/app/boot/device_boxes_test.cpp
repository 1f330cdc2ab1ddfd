// A frame's damage turned into whole device pixels of the window.
#include <gtest/gtest.h>

#include <vector>

#include "app/layers/damage.h"

namespace pellora::app {
namespace {

TEST(DeviceBoxes, GrowToWholePixelsClipAndMerge) {
  struct Case {
    const char* what;
    gfx::Damage damage;
    double scale;
    std::vector<PixelBox> boxes;
  };
  gfx::Damage twoApart;
  twoApart.add({0, 0, 10, 10});
  twoApart.add({50, 50, 10, 10});
  // Rounded outwards, the first spans 0 to 11 and the second 10 to 21, so the gap of 0.3 closes
  // and they become one box 21 wide.
  gfx::Damage touchingOnceRounded;
  touchingOnceRounded.add({0, 0, 10.2, 10});
  touchingOnceRounded.add({10.5, 0, 10, 10});
  // Edges are scaled first and rounded after. At ratio 2 the rectangle runs from (3, 4.5) to (9,
  // 12.5), which grows to (3, 4) and (9, 13), a box of 6 by 9.
  const Case cases[] = {
      {"nothing", {}, 1, {}},
      {"everything is the whole target", gfx::Damage::everything(), 2, {{0, 0, 200, 100}}},
      {"grown outwards", gfx::Damage::of({1.5, 2.25, 3, 4}), 1, {{1, 2, 4, 5}}},
      {"scaled by the ratio", gfx::Damage::of({1.5, 2.25, 3, 4}), 2, {{3, 4, 6, 9}}},
      {"clipped to the target", gfx::Damage::of({-5, 90, 20, 50}), 1, {{0, 90, 15, 10}}},
      {"wholly outside", gfx::Damage::of({300, 0, 5, 5}), 1, {}},
      {"apart stay apart", twoApart, 1, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
      {"touching once rounded merge", touchingOnceRounded, 1, {{0, 0, 21, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is twice as wide at ratio 2, but its height stays 100.
    const int width = c.scale == 2 ? 200 : 100;
    EXPECT_EQ(deviceBoxes(c.damage, c.scale, c.scale, width, 100), c.boxes);
  }
}

}  // namespace
}  // namespace pellora::app
