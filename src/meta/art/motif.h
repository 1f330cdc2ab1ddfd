// The motif painter: the small vector pictures of the meta layer (snowflake, firework,
// crescent, lantern, blossom, sun, leaf, pumpkin, star, heart, gift, bat, confetti), drawn on
// the canvas for tiles and for the falling sprites.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "gfx/canvas.h"

namespace pellora::meta {

// The motif names that draw something, in the order of the painter's table.
[[nodiscard]] std::span<const std::string_view> motifNames();

// Adds a closed star polygon to the current path, begun anew: 2 × points vertices, the first
// straight up at radius r, every other one at r × inner.
void starPath(gfx::Canvas& canvas, double cx, double cy, double r, int points = 5,
              double inner = 0.45);

// Draws one motif centred at (x, y), size s, in colours a and b (b = a when not given), under
// the alpha in force; the canvas' state is as before afterwards. An unknown name draws
// nothing.
void drawMotif(gfx::Canvas& canvas, std::string_view motif, double x, double y, double s,
               gfx::Color a, std::optional<gfx::Color> b = std::nullopt);

}  // namespace pellora::meta
