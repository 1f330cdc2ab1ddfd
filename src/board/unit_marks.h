// Colour marks: a small white symbol on every liquid unit, one symbol per palette colour, so a
// player who cannot tell two colours apart can still sort by shape. Drawn as part of a tube,
// so still tubes carry them in their sprites.
#pragma once

#include <string_view>

#include "core/tube.h"
#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace pellora {

inline constexpr int kMarkShapes = 16;  // distinct symbols; colour k takes symbol k mod 16

// The symbol of colour k: "circle", "triangle", "square", "diamond", "star", "cross", "ring",
// "bar", "saltire", "dots", "half disc", "frame", "hollow triangle", "hollow diamond",
// "three dots", "post".
[[nodiscard]] std::string_view markName(Colour k);

// Draws colour k's symbol centred on `centre`, fitting a square of side `side`, in white with
// a thin dark edge that keeps it readable on the pale colours.
void paintUnitMark(gfx::Canvas& canvas, Colour k, gfx::Point centre, double side);

}  // namespace pellora
