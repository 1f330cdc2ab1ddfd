// Drawings rendered from SVG by the SVG library, which only the tools and tests link.
#include <gtest/gtest.h>

#include <string>

#include "gfx/picture.h"
#include "pixel_checks.h"

namespace {

using namespace pellora::gfx;
using pellora::gfx::testing::near;

// Twice as wide as high, with a red left half and a blue right half, so a sampled pixel shows
// whether the drawing was scaled as asked.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" width="20" height="20" fill="#0000ff"/></svg>)";

TEST(Picture, RendersSvgAtItsOwnOrARequestedSize) {
  EXPECT_TRUE(Picture::decode(kSvg).empty()) << "only the SVG library renders drawings";
  const Picture own = Picture::decodeSvg(kSvg);
  EXPECT_EQ(own.width(), 40);
  EXPECT_EQ(own.height(), 20);
  // With only a width given, the height is 340 × 20 / 40 = 170. The colours then meet at x 170,
  // far from the sampled columns 10 and 330.
  const Picture wide = Picture::decodeSvg(kSvg, 340);  // height by the aspect
  EXPECT_EQ(wide.width(), 340);
  EXPECT_EQ(wide.height(), 170);
  EXPECT_TRUE(near(wide.pixelAt(10, 85), Color::rgb(255, 0, 0)));
  EXPECT_TRUE(near(wide.pixelAt(330, 85), Color::rgb(0, 0, 255)));
  const Picture stretched = Picture::decodeSvg(kSvg, 20, 40);
  EXPECT_EQ(stretched.height(), 40);
  // Both sizes given override the aspect. The colours meet at x 10, and blue in the last row shows
  // that the drawing fills the height; keeping the aspect would make it only 10 high.
  EXPECT_TRUE(near(stretched.pixelAt(15, 39), Color::rgb(0, 0, 255)));
}

TEST(Picture, BadSvgGivesAnEmptyPicture) {
  const std::string cases[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"",  // unfinished
      "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",        // no size at all
  };
  for (const std::string& bytes : cases) {
    EXPECT_TRUE(Picture::decodeSvg(bytes).empty()) << bytes;
  }
}

}  // namespace
