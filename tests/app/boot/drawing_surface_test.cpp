// The drawing surface makes its pixels only when first painted, in the page colour, and
// keeps them while the size stays; until then it lays the page colour onto the window.
#include "app/layers/drawing_surface.h"

#include <gtest/gtest.h>

namespace pellora::app {
namespace {

const gfx::Color kInk = gfx::Color::rgb(200, 40, 40);

gfx::Color shownAt(const DrawingSurface& surface, int x, int y) {
  gfx::Canvas window = gfx::Canvas::image(40, 20);
  window.fillRect({0, 0, 40, 20}, gfx::Color::rgb(0, 255, 0));  // whatever was there before
  surface.paintOnto(window);
  return window.pixelAt(x, y);
}

TEST(DrawingSurface, PixelsAreMadeOnFirstPaintAndKeptWhileTheSizeStays) {
  DrawingSurface surface;
  surface.resize(20, 10, 2);
  EXPECT_EQ(surface.canvas(), nullptr) << "nothing made before anything is painted";
  EXPECT_EQ(shownAt(surface, 5, 5), kPageBackground);

  gfx::Canvas& canvas = surface.beginFrame();
  EXPECT_EQ(std::pair(canvas.pixelWidth(), canvas.pixelHeight()), std::pair(40, 20));
  EXPECT_EQ(canvas.pixelAt(39, 19), kPageBackground);
  canvas.fillRect({0, 0, 5, 5}, kInk);  // logical pixels: the ratio is applied
  EXPECT_EQ(shownAt(surface, 9, 9), kInk);
  EXPECT_EQ(shownAt(surface, 10, 10), kPageBackground);

  surface.resize(20, 10, 2);  // the same pixel size: kept
  EXPECT_EQ(shownAt(surface, 9, 9), kInk);
  surface.resize(10, 5, 4);  // the same pixels, another ratio: kept, scaled anew
  EXPECT_EQ(shownAt(surface, 9, 9), kInk);
  EXPECT_EQ(surface.beginFrame().transform().a, 4);

  surface.resize(30, 10, 1);  // another size: dropped, the page colour shows
  EXPECT_EQ(surface.canvas(), nullptr);
  EXPECT_EQ(shownAt(surface, 9, 9), kPageBackground);
  EXPECT_EQ(surface.beginFrame().pixelWidth(), 30);
}

}  // namespace
}  // namespace pellora::app
