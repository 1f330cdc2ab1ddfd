/*
 * Pure arithmetic for the level map. nodeX and nodeY fix where a level stands, and the other
 * functions build on that layout: focusOffset and referenceLevel solve the vertical formula for
 * the offset and for the level, and hitLevel measures distances to the same node centres. Results
 * are clamped or widened where extreme inputs would leave the range of int.
 */
#include "game/map/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/check.h"

namespace pellora::map {

double nodeX(int n, double width) {
  // The swing is 28% of the width, at most 150: a width of 400 swings 112 to each side.
  return width / 2 + std::sin(0.9 * n) * std::min(0.28 * width, 150.0);
}

double nodeY(int n, double height, double offset) {
  // Higher levels have smaller y, and scrolling moves them down. With height 800 and offset 0,
  // level 3 stands at 800 - 160 - 184 = 456.
  return height - kBaseLine - (n - 1.0) * kNodeSpacing + offset;
}

int worldIndex(int n, int seed, int worldCount) {
  if (worldCount <= 0) return 0;
  // Floor division, so that levels below 1 (never shown) still land on a valid world.
  const auto block = static_cast<long long>(std::floor((n - 1.0) / kLevelsPerWorld));
  const long long index = (block + seed) % worldCount;
  // The remainder keeps the sign of a negative sum, so it is shifted up into range. Level 21 with
  // seed 2 and 3 worlds gives (1 + 2) % 3 = 0.
  return static_cast<int>(index < 0 ? index + worldCount : index);
}

const World& worldOf(int n, int seed, std::span<const World> worlds) {
  PELLORA_ASSERT(!worlds.empty(), "a world out of none");
  return worlds[static_cast<std::size_t>(worldIndex(n, seed, static_cast<int>(worlds.size())))];
}

double maxOffset(int top) {
  // At this offset level top + 25 stands where level 1 stands at offset 0.
  return (static_cast<double>(top) + kLevelsAboveTop) * kNodeSpacing;  // no int overflow
}

double clampOffset(double offset, int top) {
  // NaN compares false with both limits and would otherwise pass through the clamp.
  if (std::isnan(offset)) return 0;
  return std::clamp(offset, 0.0, std::max(0.0, maxOffset(top)));
}

double focusOffset(int n, double height, int top) {
  // This is nodeY set equal to 0.55 * height and solved for the offset: level 10 in a height of
  // 800 gives 828 - 640 + 440 = 628.
  return clampOffset((n - 1.0) * kNodeSpacing - (height - kBaseLine) + 0.55 * height, top);
}

int referenceLevel(double offset, double height) {
  // Inverts nodeY for the middle of the view. Height 800 at offset 0 gives floor(240 / 92 + 0.5) =
  // 3, hence level 4.
  const double r = std::floor((offset + height / 2 - kBaseLine) / kNodeSpacing + 0.5);
  if (!(r >= 0)) return 1;  // also when the sum is not a number
  // Capped before the cast, since converting a double beyond the range of int is undefined; the
  // cap also leaves drawnLevels room to add its margin.
  return r >= 1e9 ? 1'000'000'000 : static_cast<int>(r) + 1;
}

LevelRange drawnLevels(int reference) {
  return {std::max(1, reference - kDrawnEachSide), reference + kDrawnEachSide};
}

int propIndex(int n, int propCount) {
  if (propCount <= 0) return 0;
  // Multiplied in 64 bits so that large levels do not overflow. With 5 props, levels 1, 2 and 3
  // get props 2, 4 and 1.
  const int index = static_cast<int>((7LL * n) % propCount);
  return index < 0 ? index + propCount : index;
}

PropBox propBox(int n, double x, double y, int pictureWidth, int pictureHeight) {
  const double height = 70 + 18 * (n % 3);
  const double width = pictureHeight > 0 ? height * pictureWidth / pictureHeight : 0;
  const double side = n % 2 != 0 ? 1 : -1;
  // Distance cycles over four levels and height over three, so the arrangement repeats after 12.
  // Level 5 has its prop 108 to the right and 106 high.
  const double centre = x + side * (90 + 18 * (n % 4));
  return {centre - width / 2, y - height + 20, width, height};
}

std::optional<int> hitLevel(double px, double py, MapView view, double offset, int top) {
  // Counted wide, so that a top near the end of int neither wraps nor loops for ever.
  const long long first = std::max(1LL, static_cast<long long>(top) - kTapBelowTop);
  const long long last = std::min(static_cast<long long>(top) + kTapAboveTop,
                                  static_cast<long long>(std::numeric_limits<int>::max()));
  for (long long level = first; level <= last; ++level) {
    const int n = static_cast<int>(level);
    const double dx = px - nodeX(n, view.width);
    const double dy = py - nodeY(n, view.height, offset);
    // Nodes are 92 apart vertically, more than twice the hit radius, so at most one can contain
    // the point and the search order does not affect the result.
    if (std::hypot(dx, dy) < kHitRadius) return n;
  }
  return std::nullopt;
}

}  // namespace pellora::map
