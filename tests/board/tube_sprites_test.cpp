/*
 * Checks the cache that keeps painted tubes as images and copies them onto the canvas. A copied
 * tube must look like a freshly painted one, and tubes that look alike at the same position within
 * a pixel must share one image. The number of stored images is how the tests tell whether painting
 * went through the cache, bypassed it or caused old images to be dropped.
 */
#include "board/tube_sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/tube_painter.h"

namespace pellora {
namespace {

const std::vector<gfx::Color> kPalette{gfx::Color::hex("#ff4d5e"), gfx::Color::hex("#39c0ff"),
                                       gfx::Color::hex("#ffd23a")};

// The largest difference on any channel between two canvases of one size.
int worstDifference(gfx::Canvas& a, gfx::Canvas& b) {
  int worst = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const gfx::Color p = a.pixelAt(x, y);
      const gfx::Color q = b.pixelAt(x, y);
      // Alpha runs from 0 to 1 while the colour channels run to 255, so its difference is scaled
      // to be comparable.
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                        static_cast<int>(std::lround(std::abs(p.a - q.a) * 255))});
    }
  return worst;
}

gfx::Canvas backdrop(double ratio) {
  gfx::Canvas canvas =
      gfx::Canvas::image(static_cast<int>(200 * ratio), static_cast<int>(260 * ratio));
  // Filled before the scale is set, so the rectangle and the gradient are given in real pixels:
  // 300 by 390 at a ratio of 1.5.
  canvas.fillRect(
      {0, 0, canvas.pixelWidth() * 1.0, canvas.pixelHeight() * 1.0},
      gfx::Gradient::linear({0, 0}, {0, 260 * ratio},
                            {{0, gfx::Color::hex("#1b3a6b")}, {1, gfx::Color::hex("#0a1730")}}));
  // From here on callers draw in units of a 200 by 260 area, whatever the ratio.
  canvas.scale(ratio, ratio);
  return canvas;
}

TEST(TubeSprites, ShowWhatPaintingAfreshShows) {
  struct Case {
    double ratio;
    gfx::Point at;
    Tube units;
    bool golden;
  };
  // Fractional positions and ratios above 1 are where a copied image could end up shifted or
  // blurred against a fresh painting.
  const Case cases[] = {
      {1, {100, 240}, {0, 1, 1, 2}, false},
      {1, {100.37, 239.81}, {0, 0, 0, 0}, true},
      {2, {99.5, 240.25}, {2}, false},
      {1.5, {100.2, 238.6}, {}, false},
  };
  const TubeLook look{54.9, 180.2, kPalette, false, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.ratio << " at " << c.at.x << ", " << c.at.y);
    gfx::Canvas fresh = backdrop(c.ratio);
    gfx::Canvas copied = backdrop(c.ratio);
    paintTube(fresh, look, c.at, 0, c.units, c.golden);
    TubeSprites sprites;
    sprites.paint(copied, look, c.at, c.units, c.golden);
    // One stored image shows that the copy path was taken; direct painting would leave none and
    // make the comparison below meaningless.
    EXPECT_EQ(sprites.size(), 1u);
    EXPECT_LE(worstDifference(fresh, copied), 2);
  }
}

TEST(TubeSprites, OneSpritePerLookOfATube) {
  const TubeLook look{50, 180, kPalette, false, {}};
  gfx::Canvas canvas = backdrop(1);
  TubeSprites sprites;
  sprites.paint(canvas, look, {50, 230}, {0, 1}, false);
  sprites.paint(canvas, look, {150, 230}, {0, 1}, false);  // same phase within its pixel
  EXPECT_EQ(sprites.size(), 1u);
  sprites.paint(canvas, look, {150.5, 230}, {0, 1}, false);  // another phase
  sprites.paint(canvas, look, {50, 230}, {0, 1}, true);      // gold
  sprites.paint(canvas, look, {50, 230}, {0, 1, 1}, false);  // another unit
  // The first image plus one each for the new phase, the gold look and the extra unit.
  EXPECT_EQ(sprites.size(), 4u);
  const TubeLook smaller{40, 150, kPalette, false, {}};
  sprites.paint(canvas, smaller, {50, 230}, {0, 1}, false);  // resized: the old ones go
  EXPECT_EQ(sprites.size(), 1u);
}

TEST(TubeSprites, PaintAfreshUnderATurnOrFade) {
  const TubeLook look{50, 180, kPalette, false, {}};
  TubeSprites sprites;
  gfx::Canvas turned = backdrop(1);
  turned.rotate(0.1);
  sprites.paint(turned, look, {50, 230}, {0, 1}, false);
  gfx::Canvas faded = backdrop(1);
  faded.setGlobalAlpha(0.5);
  sprites.paint(faded, look, {50, 230}, {0, 1}, false);
  // Nothing may be stored in either case, since the image would not fit an upright, opaque tube.
  EXPECT_EQ(sprites.size(), 0u);
}

TEST(TubeSprites, KeepOnlyWhatRecentFramesUse) {
  const TubeLook look{50, 180, kPalette, false, {}};
  gfx::Canvas canvas = backdrop(1);
  TubeSprites sprites;
  // Many frames, each showing a tube with other contents at another place.
  for (int frame = 0; frame < 100; ++frame) {
    // Marks the start of a frame before any painting, which lets the cache tell recent images from
    // old ones.
    sprites.beginFrame();
    sprites.paint(canvas, look, {50 + frame * 0.01, 230}, {frame % 3}, false);
    // Checked in every frame, because the limit must hold all along and not just at the end.
    EXPECT_LE(sprites.size(), 40u);
  }
  // The latest tube must still be stored, so emptying the cache every time would not pass.
  EXPECT_GE(sprites.size(), 1u);
}

}  // namespace
}  // namespace pellora
