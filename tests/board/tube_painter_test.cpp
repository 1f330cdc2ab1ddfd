#include "board/tube_painter.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(Shade, DarkensTowardBlackAndLightensTowardWhite) {
  struct Case {
    const char* hex;
    double f;
    const char* result;
  };
  const Case cases[] = {
      {"#ff4d5e", 0, "#ff4d5e"},
      {"#ff4d5e", -0.2, "#cc3e4b"},  // 255*.8=204, 77*.8=61.6, 94*.8=75.2
      {"#ff4d5e", 0.15, "#ff6876"},  // 77+178*.15=103.7, 94+161*.15=118.15
      {"#ff4d5e", -0.3, "#b33642"},  // 178.5 rounds up to 179; 53.9; 65.8
      {"#2fbf5f", 0.35, "#78d597"},  // 47+208*.35=119.8; 191+64*.35=213.4; 95+160*.35=151
      {"#010101", -0.5, "#010101"},  // 0.5 rounds up
      {"#030303", -0.5, "#020202"},  // 1.5 rounds up
      {"#808080", 0.5, "#c0c0c0"},   // 128+63.5=191.5 rounds up
      {"#123456", -1, "#000000"},
      {"#123456", 1, "#ffffff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hex << " by " << c.f);
    EXPECT_EQ(shade(c.hex, c.f).toHex(), c.result);
  }
}

TEST(UnitHeight, FourUnitsFillToBelowTheRim) {
  EXPECT_DOUBLE_EQ(unitHeight(64, 230.4), (230.4 - 38.4) / 4);
  // Four bands stacked from 3 above the bottom leave 0.6 widths less 3 pixels of glass.
  const double c = unitHeight(50, 180);
  EXPECT_DOUBLE_EQ(180 - (3 + 4 * c), 0.6 * 50 - 3);
}

}  // namespace
}  // namespace pellora
