/*
 * Strokes two touching rounded outlines around a box, the dark one outside the light.
 */
#include "gfx/focus_ring.h"

namespace pellora::gfx {

namespace {

constexpr Color kRingLight = Color::rgb(0xff, 0xff, 0xff, 0.95);
constexpr Color kRingDark = Color::rgb(0x13, 0x18, 0x24, 0.85);
constexpr double kLightWidth = 3;
constexpr double kDarkWidth = 1.5;

Rect grown(Rect r, double by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

void paintFocusRing(Canvas& canvas, Rect around, double radius) {
  // A stroke is centred on its path, hence the half widths: light runs at 5.5 and covers 4 to 7,
  // dark runs at 7.75 and covers 7 to 8.5.
  const double light = kFocusRingGap + kLightWidth / 2;
  const double dark = kFocusRingGap + kLightWidth + kDarkWidth / 2;
  canvas.beginPath();
  canvas.roundRect(grown(around, dark), radius + dark);
  canvas.stroke(kRingDark, {.width = kDarkWidth});
  canvas.beginPath();
  canvas.roundRect(grown(around, light), radius + light);
  canvas.stroke(kRingLight, {.width = kLightWidth});
}

}  // namespace pellora::gfx
