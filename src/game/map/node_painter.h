// The level nodes of the world map: their size and colours by state, the pulse of the current
// level, the number on each, and the three stars under a finished level.
#pragma once

#include <array>

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/text.h"

namespace pellora::map {

enum class NodeState {
  current,   // the player's top level: gold and pulsing
  finished,  // below the top: played, shows its stars
  locked,    // above the top: grey
};

[[nodiscard]] NodeState nodeState(int n, int top);
// Every tenth level is marked: drawn 15 % larger, and pink while finished.
[[nodiscard]] constexpr bool isTenth(int n) {
  return n % 10 == 0;
}

// The node's radius at clock time t: 30 ± 2 pulsing for the current level, 26 otherwise;
// 15 % more on a tenth level.
[[nodiscard]] double nodeRadius(int n, int top, double t);

// The pulse drawn in steps: the clock time nearest to t at which the current node stands at one
// of 5 evenly spaced sizes (a pixel apart, never more than half a pixel from the true pulse),
// so that its pictures can be kept and copied and the map at rest draws only when the size
// changes: about 5 times a second rather than 15, which is what keeps the map at rest nearly
// free (each frame, however small, costs a wake-up and a round trip to the window system).
// `index` runs from -2 (smallest) to 2.
struct PulseStep {
  int index = 0;
  double t = 0;
};
[[nodiscard]] PulseStep pulseStep(double t);
// The first clock time after t at which the pulse stands at another step: until then its
// pictures are the same. t itself when t is not a finite time.
[[nodiscard]] double nextPulseStep(double t);

// Every pixel level n's node centred at (x, y) may cover at any moment of its pulse: shadow,
// ring, number and (under a finished level) stars, with a margin for smoothed edges.
[[nodiscard]] gfx::Rect nodeReach(int n, int top, double x, double y);
// The same at clock time t only: the current node's box at that moment of its pulse.
[[nodiscard]] gfx::Rect nodeReachAt(int n, int top, double x, double y, double t);

// The body's vertical gradient, top and bottom colours.
[[nodiscard]] std::array<gfx::Color, 2> nodeColors(int n, int top);

// The number's size: 20 px, 17 px from level 100 on.
[[nodiscard]] constexpr double numberSize(int n) {
  return n > 99 ? 17 : 20;
}

// Draws level n's node centred at (x, y) with its shadow, body, ring and number, and the
// stars when it is finished (`stars` gold of three).
void paintNode(gfx::Canvas& canvas, gfx::TextEngine& text, int n, int top, int stars, double x,
               double y, double t);

// Three stars in a row centred at x, at height y (the middle one 4 px higher); the first
// `gold` of them gold, the others dark.
void paintStars(gfx::Canvas& canvas, double x, double y, int gold);

}  // namespace pellora::map
