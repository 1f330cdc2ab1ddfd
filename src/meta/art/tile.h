// Tiles: the square pictures that stand for an item or a season in the panels: the palette's
// gradient in a rounded square, a gold frame for deluxe items, six faint motifs and the motif.
#pragma once

#include <string_view>

#include "gfx/canvas.h"
#include "meta/palette.h"

namespace pellora::meta {

// A palette colour for drawing; a colour the data lacks or spells wrongly draws nothing.
[[nodiscard]] gfx::Color paletteColor(std::string_view text);

// Draws a tile filling (0, 0)–(w, h) in user space. `style` "deluxe" adds the gold frame; the
// faint motifs are not clipped to the rounded corners (panels clip the tile when they show it).
void drawTile(gfx::Canvas& canvas, double w, double h, const Palette& palette,
              std::string_view motif, std::string_view style);

// A tile of w × h logical pixels painted once on a canvas of its own at the device pixel
// ratio (capped at 2, at least 1): w × ratio by h × ratio pixels, drawn scaled.
[[nodiscard]] gfx::Canvas paintTile(double w, double h, double ratio, const Palette& palette,
                                    std::string_view motif, std::string_view style);

}  // namespace pellora::meta
