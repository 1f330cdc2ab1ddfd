/*
 * Turns logical boxes into whole device pixels for a target of a given size. Each box is scaled,
 * rounded outwards and clipped, then merged into a list under the rules of the two helpers at the
 * top. Whole damage skips all that and becomes one box the size of the target.
 */
#include "app/layers/damage.h"

#include <algorithm>
#include <cmath>

#include "gfx/box_merge.h"

namespace pellora::app {
namespace {

bool meet(const PixelBox& a, const PixelBox& b) {
  // With <=, boxes that share only an edge or a corner meet too: {0, 0, 10, 10} and {10, 0, 5, 5}
  // do, and joined makes them {0, 0, 15, 10}.
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

PixelBox joined(const PixelBox& a, const PixelBox& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<PixelBox> deviceBoxes(const gfx::Damage& damage, double sx, double sy, int width,
                                  int height) {
  std::vector<PixelBox> out;
  if (width <= 0 || height <= 0) return out;
  if (damage.whole()) {
    out.push_back({0, 0, width, height});
    return out;
  }
  addDeviceBoxes(out, damage.boxes(), sx, sy, width, height);
  return out;
}

void addDeviceBoxes(std::vector<PixelBox>& into, std::span<const gfx::Rect> boxes, double sx,
                    double sy, int width, int height) {
  for (const gfx::Rect& box : boxes) {
    // Rounding outwards keeps partly covered pixels: x from 10.3 to 20.2 at sx 1.5 scales to 15.45
    // and 30.3, so the box runs from 15 to 31.
    const double x0 = std::max(0.0, std::floor(box.x * sx));
    const double y0 = std::max(0.0, std::floor(box.y * sy));
    const double x1 = std::min<double>(width, std::ceil(box.right() * sx));
    const double y1 = std::min<double>(height, std::ceil(box.bottom() * sy));
    if (!(x1 > x0 && y1 > y0)) continue;  // also drops boxes with NaN edges
    const PixelBox next{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    gfx::mergeInto(into, next, meet, joined);
  }
}

}  // namespace pellora::app
