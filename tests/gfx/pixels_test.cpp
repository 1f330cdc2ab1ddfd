// Whole-pixel work: copies between canvases, overlays at device pixels, foreign and opaque
// surfaces, pictures written row by row.
#include "gfx/pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "pixel_checks.h"

namespace pellora::gfx {
namespace {

using testing::near;

TEST(Pixels, ReplaceCopiesEveryPixelStretchedToTheTarget) {
  Canvas source = opaqueCanvas(4, 2);
  source.fillRect({0, 0, 2, 2}, Color::rgb(255, 0, 0));
  source.fillRect({2, 0, 2, 2}, Color::rgb(0, 0, 255));
  Canvas same = Canvas::image(4, 2);
  same.translate(1, 1);      // not used
  same.setGlobalAlpha(0.3);  // not used either
  replacePixels(same, source);
  EXPECT_TRUE(near(same.pixelAt(0, 0), Color::rgb(255, 0, 0)));
  EXPECT_TRUE(near(same.pixelAt(3, 1), Color::rgb(0, 0, 255)));
  Canvas twice = Canvas::image(8, 4);
  twice.fillRect({0, 0, 8, 4}, Color::rgb(0, 255, 0));
  replacePixels(twice, source);
  // Inside the stretched halves (at the surface's edges the filter fades to nothing, as the
  // source has no pixels beyond).
  EXPECT_TRUE(near(twice.pixelAt(2, 2), Color::rgb(255, 0, 0)));
  EXPECT_TRUE(near(twice.pixelAt(5, 1), Color::rgb(0, 0, 255)));
  EXPECT_FALSE(near(twice.pixelAt(3, 1), Color::rgb(0, 255, 0))) << "nothing of the old pixels";
}

TEST(Pixels, OverlayReplacesInsideTheOpaqueRectAndBlendsElsewhere) {
  Canvas layer = Canvas::image(6, 2);
  layer.fillRect({0, 0, 6, 2}, Color::rgb(0, 0, 255, 0.5));
  const Picture half = layer.toPicture();
  Canvas c = Canvas::image(6, 2);
  c.fillRect({0, 0, 6, 2}, Color::rgb(255, 0, 0));
  c.scale(3, 3);  // not used
  overlayPixels(c, half, {0, 0, 3, 2});
  EXPECT_TRUE(near(c.pixelAt(1, 1), Color::rgb(0, 0, 255, 0.5))) << "replaced";
  const Color blended = c.pixelAt(4, 1);
  EXPECT_EQ(blended.a, 1) << "laid over the red";
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_NEAR(blended.b, 128, 2);
  overlayPixels(c, Picture{}, {0, 0, 6, 2});  // nothing to lay
  EXPECT_EQ(c.pixelAt(4, 1), blended);
}

TEST(Pixels, OpaqueAndForeignSurfacesDrawLikeAnyCanvas) {
  Canvas opaque = opaqueCanvas(3, 3);
  EXPECT_EQ(opaque.pixelAt(1, 1).a, 1) << "no transparent pixels";
  std::vector<unsigned char> memory(16 * 3, 0);
  {
    Canvas over = canvasOverPixels(memory.data(), 4, 3, 16);
    over.fillRect({1, 1, 1, 1}, Color::rgb(0x11, 0x22, 0x33));
    const PixelRows rows = finishedPixels(over);
    EXPECT_EQ(rows.data, memory.data());
    EXPECT_EQ(rows.width, 4);
    EXPECT_EQ(rows.height, 3);
    EXPECT_EQ(rows.stride, 16);
  }
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, memory.data() + 16 + 4, 4);
  EXPECT_EQ(pixel & 0xffffffu, 0x112233u) << "drawn into the caller's memory";
  EXPECT_EQ(memory[0], 0) << "and nowhere else";
}

TEST(Pixels, CopiedBoxesTakeTheSourcesPixelsThereAndNowhereElse) {
  Canvas source = opaqueCanvas(8, 6);
  source.fillRect({0, 0, 8, 6}, Color::rgb(0x20, 0x40, 0x60));
  // An image canvas as target (a headless window): its pixels must come out opaque, though an
  // opaque canvas leaves the byte where alpha would be undefined.
  Canvas image = Canvas::image(8, 6);
  image.fillRect({0, 0, 8, 6}, Color::rgb(255, 0, 0));
  image.scale(2, 2);          // not used
  image.setGlobalAlpha(0.2);  // not used
  const std::vector<PixelRect> boxes = {{1, 1, 2, 2}, {6, 4, 5, 5}, {-3, -3, 2, 2}};
  copyPixelBoxes(image, source, boxes);
  EXPECT_EQ(image.pixelAt(1, 1), Color::rgb(0x20, 0x40, 0x60));
  EXPECT_EQ(image.pixelAt(2, 2), Color::rgb(0x20, 0x40, 0x60));
  EXPECT_EQ(image.pixelAt(7, 5), Color::rgb(0x20, 0x40, 0x60)) << "a box cut at the edge";
  for (const auto& [x, y] : {std::pair{0, 0}, {3, 1}, {1, 3}, {5, 4}, {6, 3}})
    EXPECT_EQ(image.pixelAt(x, y), Color::rgb(255, 0, 0)) << x << "," << y << " kept";
  // Drawing goes on over the copied pixels (Cairo is told they changed).
  image.resetTransform();
  image.setGlobalAlpha(1);
  image.fillRect({1, 1, 1, 1}, Color::rgb(0, 255, 0));
  EXPECT_EQ(image.pixelAt(1, 1), Color::rgb(0, 255, 0));
  // An opaque target, as a window's own pixels are.
  Canvas window = opaqueCanvas(8, 6);
  window.fillRect({0, 0, 8, 6}, Color::rgb(0, 0, 0));
  copyPixelBoxes(window, source, boxes);
  EXPECT_EQ(window.pixelAt(2, 1), Color::rgb(0x20, 0x40, 0x60));
  EXPECT_EQ(window.pixelAt(4, 1), Color::rgb(0, 0, 0));
}

TEST(Pixels, PictureFromRowsTakesEachRowAsWritten) {
  const Picture p = pictureFromRows(3, 2, [](int y, std::span<std::uint32_t> row) {
    ASSERT_EQ(row.size(), 3u);
    for (std::uint32_t& px : row)
      px = y == 0 ? 0xffff0000u : 0x80000080u;  // opaque red; half-transparent blue
  });
  ASSERT_EQ(p.width(), 3);
  ASSERT_EQ(p.height(), 2);
  EXPECT_EQ(p.pixelAt(2, 0), Color::rgb(255, 0, 0));
  const Color blue = p.pixelAt(0, 1);
  EXPECT_NEAR(blue.a, 128 / 255.0, 1e-9);
  EXPECT_EQ(blue.b, 255);
  EXPECT_TRUE(pictureFromRows(-1, 5, [](int, std::span<std::uint32_t>) {}).empty());
}

}  // namespace
}  // namespace pellora::gfx
