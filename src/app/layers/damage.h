// Damage: the boxes of the window a frame changed, turned into whole device pixels for
// painting and presenting only those.
#pragma once

#include <vector>

#include "gfx/damage.h"

namespace pellora::app {

struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelBox&) const = default;
};

// `damage` (logical pixels) scaled by sx, sy into a target of width × height device pixels:
// grown to whole pixels, clipped to the target, empty ones dropped, and those that overlap or
// touch merged into their common bounding box. Everything is the whole target.
[[nodiscard]] std::vector<PixelBox> deviceBoxes(const gfx::Damage& damage, double sx, double sy,
                                                int width, int height);

}  // namespace pellora::app
