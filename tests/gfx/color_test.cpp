/*
 * Pins how colour text is read and how colours are shaded, mixed and written back, by exact
 * comparison rather than within a tolerance, so rounding counts. Parsing gives an optional:
 * malformed text leaves it empty, while the hex shortcut falls back to black. The tests share no
 * state and can run in any order.
 */
#include "gfx/color.h"

#include <gtest/gtest.h>

namespace {

using pellora::gfx::Color;

TEST(Color, ParsesTheWaysTheGameWritesColours) {
  const struct {
    const char* text;
    Color expected;
  } cases[] = {
      {"#131824", Color::rgb(0x13, 0x18, 0x24)},
      {"#FFE48A", Color::rgb(0xff, 0xe4, 0x8a)},
      {"#fff", Color::rgb(255, 255, 255)},
      {"#08061899", Color::rgb(8, 6, 24, 0x99 / 255.0)},
      {"rgba(40,10,60,.75)", Color::rgb(40, 10, 60, 0.75)},
      {"rgba(255, 255, 255, 0.85)", Color::rgb(255, 255, 255, 0.85)},
      {"rgb(1, 2, 3)", Color::rgb(1, 2, 3)},
      {"rgba(300, -5, 10, 2)", Color::rgb(255, 0, 10, 1)},  // clamped like a browser
  };
  for (const auto& c : cases) {
    const auto parsed = Color::parse(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(Color, RefusesMalformedText) {
  for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#gg0000", "131824", "rgb(1,2)",
                           "rgba(1,2,3)", "rgb(1,2,3,4)", "rgba(a,b,c,d)", "rgb(1,2,3", "red"}) {
    EXPECT_FALSE(Color::parse(text).has_value()) << text;
  }
  EXPECT_EQ(Color::hex("not a colour"), Color::black());
}

// shade(colour, f): toward black by -f, toward white by f, halves rounded up.
TEST(Color, ShadesTowardBlackAndWhite) {
  const Color c = Color::hex("#3a7bd5");                             // 58, 123, 213
  EXPECT_EQ(c.shaded(-0.2), Color::rgb(46, 98, 170));                // 46.4, 98.4, 170.4
  // Lightening moves a channel by that share of its distance to 255: red goes 58 + 0.15 × 197 =
  // 87.55, stored as 88.
  EXPECT_EQ(c.shaded(0.15), Color::rgb(88, 143, 219));               // 87.55, 142.8, 219.3
  EXPECT_EQ(c.shaded(0.35), Color::rgb(127, 169, 228));              // 126.95, 169.2, 227.7
  EXPECT_EQ(Color::rgb(5, 0, 0).shaded(-0.5), Color::rgb(3, 0, 0));  // 2.5 rounds up
  EXPECT_EQ(c.shaded(-1), Color::black());
  EXPECT_EQ(c.shaded(1), Color::white());
  EXPECT_EQ(c.shaded(0), c);
  EXPECT_EQ(c.withAlpha(0.5).darkened(0.2).a, 0.5);
  EXPECT_EQ(c.lightened(0.15), c.shaded(0.15));
}

TEST(Color, MixesChannelsAndAlpha) {
  const Color a = Color::rgb(0, 100, 200, 0);
  const Color b = Color::rgb(255, 0, 100, 1);
  EXPECT_EQ(a.mixed(b, 0), a);
  EXPECT_EQ(a.mixed(b, 1), b);
  // Alpha is interpolated like the channels: red is 0.5 × 255 = 127.5, which rounds up to 128, and
  // alpha ends halfway between 0 and 1.
  EXPECT_EQ(a.mixed(b, 0.5), Color::rgb(128, 50, 150, 0.5));
  EXPECT_EQ(Color::hex("#5cbde0").toHex(), "#5cbde0");
}

}  // namespace
