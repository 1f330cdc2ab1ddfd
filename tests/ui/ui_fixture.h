// What the toolkit's tests share: the game's fonts (loaded once per test program) and a
// toolkit over them, and a canvas helper.
#pragma once

#include <memory>

#include "assets/asset_store.h"
#include "gfx/canvas.h"
#include "gfx/text.h"
#include "ui/toolkit.h"

namespace pellora::ui::testing {

struct Fonts {
  std::unique_ptr<gfx::TextEngine> engine = gfx::TextEngine::create(embeddedAssets());
  Toolkit kit{*engine};
};

// One per test program: loading the fonts is the slow part.
inline Fonts& fonts() {
  static Fonts shared;
  return shared;
}

inline Toolkit& kit() {
  return fonts().kit;
}

// The straight-alpha colour of a canvas pixel as 0xRRGGBB plus its alpha.
struct Rgb {
  int r = 0, g = 0, b = 0;
  double a = 0;
};
inline Rgb pixel(gfx::Canvas& canvas, int x, int y) {
  const gfx::Color c = canvas.pixelAt(x, y);
  return {c.r, c.g, c.b, c.a};
}

// Whether two colours differ by at most `tolerance` in every channel.
inline bool near(Rgb c, int r, int g, int b, int tolerance = 3) {
  auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(c.r, r) && close(c.g, g) && close(c.b, b);
}

}  // namespace pellora::ui::testing
