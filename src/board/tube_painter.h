// How one tube looks: glass, contents (liquid bands or balls), outline, glint and rim, drawn
// about the tube's bottom centre and turned by its angle.
#pragma once

#include <span>
#include <string_view>

#include "core/tube.h"
#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/picture.h"

namespace pellora {

// A colour moved toward black (f < 0, by the share -f) or white (f > 0, by the share f), each
// channel rounded half up. `hex` is "#rrggbb"; f lies in [-1, 1].
[[nodiscard]] gfx::Color shade(std::string_view hex, double f);
[[nodiscard]] gfx::Color shade(gfx::Color colour, double f);

// The outline of a completed tube, unless an equipped sparkle gives another colour.
inline constexpr gfx::Color kGoldOutline = gfx::Color::rgb(0xff, 0xe4, 0x8a);

// The look of the tubes on a board: its size and what its units are drawn with.
struct TubeLook {
  double tw = 0, th = 0;
  std::span<const gfx::Color> palette;
  bool balls = false;
  std::span<const gfx::Picture> imgs;  // balls look: one picture per colour; empty: circles
  bool marks = false;                  // liquid units carry their colour's symbol (balls need none)
  gfx::Color golden = kGoldOutline;    // the outline of a completed tube
};

// The side of the square a unit's colour mark fits in, for tubes w wide with units c high.
[[nodiscard]] double markSide(double w, double c);

// A plain solid stroke of a width.
[[nodiscard]] gfx::StrokeStyle lineOf(double width);

// Height of one unit's band: four fill the tube to 0.6 tube widths below its rim.
[[nodiscard]] double unitHeight(double tw, double th);

// Draws the tube standing at `at` (its bottom centre), turned by `angle` (clockwise on
// screen), holding `units`, with the golden outline when `golden`.
void paintTube(gfx::Canvas& canvas, const TubeLook& look, gfx::Point at, double angle,
               const Tube& units, bool golden);

}  // namespace pellora
