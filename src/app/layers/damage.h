// Damage: the boxes of the window a frame changed, turned into whole device pixels for
// painting and presenting only those.
#pragma once

#include <span>
#include <vector>

#include "gfx/damage.h"
#include "gfx/pixels.h"

namespace pellora::app {

using PixelBox = gfx::PixelRect;

// `damage` (logical pixels) scaled by sx, sy into a target of width × height device pixels:
// grown to whole pixels, clipped to the target, empty ones dropped, and those that overlap or
// touch merged into their common bounding box. Everything is the whole target.
[[nodiscard]] std::vector<PixelBox> deviceBoxes(const gfx::Damage& damage, double sx, double sy,
                                                int width, int height);
// The same for a list of logical boxes, merged into `into` (which holds no two that touch).
void addDeviceBoxes(std::vector<PixelBox>& into, std::span<const gfx::Rect> boxes, double sx,
                    double sy, int width, int height);

}  // namespace pellora::app
