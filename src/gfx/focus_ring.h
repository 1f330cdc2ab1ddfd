// The ring that shows which button or tube the keyboard is on: the same look everywhere, light
// enough to stand out on the dark cards and dark enough to stand out on the pale skies.
#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace pellora::gfx {

inline constexpr double kFocusRingGap = 4;  // between the thing and the ring, logical pixels

// A rounded ring kFocusRingGap outside `around`: 3 px of white inside 1.5 px of dark blue.
void paintFocusRing(Canvas& canvas, Rect around, double radius);

}  // namespace pellora::gfx
