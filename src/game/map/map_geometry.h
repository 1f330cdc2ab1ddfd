// Where things stand on the world map: the winding path of level nodes, the worlds of 20
// levels, the scroll range, which levels are drawn, where props go and which node a tap hits.
//
// Logical pixels, y growing downward. `offset` is the map's vertical scroll (0 or more; a
// larger offset shows higher levels). Nothing here draws or keeps state.
#pragma once

#include <optional>
#include <span>

#include "config/game_config.h"

namespace pellora::map {

inline constexpr double kNodeSpacing = 92;  // vertical distance between two levels
inline constexpr double kBaseLine = 160;    // level 1 stands this far above the bottom at offset 0
inline constexpr int kLevelsAboveTop = 24;  // the scroll reaches level top + 25
inline constexpr int kDrawnEachSide = 12;   // levels drawn below and above the reference level
inline constexpr double kHitRadius = 34;    // a tap this near a node's centre hits it
inline constexpr int kTapBelowTop = 30;     // the lowest level a tap looks for is top - 30
inline constexpr int kTapAboveTop = 25;     // the highest is top + 25

// The visible part of the map, in logical pixels.
struct MapView {
  double width = 0;
  double height = 0;
  constexpr bool operator==(const MapView&) const = default;
};

// Horizontal centre of level n's node: the path swings around the middle of the view.
[[nodiscard]] double nodeX(int n, double width);
// Vertical centre of level n's node.
[[nodiscard]] double nodeY(int n, double height, double offset);

// Index into the worlds of the world level n lies in: blocks of 20 levels, the first block in
// the world at the look's seed (mod the number of worlds). 0 when there are no worlds.
[[nodiscard]] int worldIndex(int n, int seed, int worldCount);
// The world itself; `worlds` must not be empty.
[[nodiscard]] const World& worldOf(int n, int seed, std::span<const World> worlds);

// The largest offset for a player whose first unfinished level is `top`.
[[nodiscard]] double maxOffset(int top);
// `offset` held within 0 to maxOffset(top); an offset that is not a number becomes 0.
[[nodiscard]] double clampOffset(double offset, int top);
// The offset that puts level n's node at 0.55 of the view's height from the top, clamped.
[[nodiscard]] double focusOffset(int n, double height, int top);

// The level whose node is nearest the view's vertical centre (halves round up), at least 1.
[[nodiscard]] int referenceLevel(double offset, double height);

// The levels drawn in one frame: `first` to `last`, both included.
struct LevelRange {
  int first = 1;
  int last = 1;
  constexpr bool operator==(const LevelRange&) const = default;
};
[[nodiscard]] LevelRange drawnLevels(int reference);

// Which of a world's props stands beside level n: (7 n) mod count.
[[nodiscard]] int propIndex(int n, int propCount);

// The box of the prop picture of level n, whose node centre is (x, y), for a picture of
// pictureWidth × pictureHeight pixels: 70 to 106 px high keeping the picture's aspect, right
// of the path for odd levels and left for even ones, standing 20 px below the node's centre.
struct PropBox {
  double x = 0, y = 0, width = 0, height = 0;  // top left and size
  constexpr bool operator==(const PropBox&) const = default;
};
[[nodiscard]] PropBox propBox(int n, double x, double y, int pictureWidth, int pictureHeight);

// The first level from max(1, top - 30) to top + 25 whose node centre lies less than 34 px
// from (px, py); none when the tap misses every one of them.
[[nodiscard]] std::optional<int> hitLevel(double px, double py, MapView view, double offset,
                                          int top);

}  // namespace pellora::map
