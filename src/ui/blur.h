// Blur: a Gaussian blur approximated by three box blurs, on Cairo image surfaces (A8 masks
// for shadows, ARGB32 pictures for what lies beneath a card's shade). Cairo has none.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>

namespace pellora::ui {

enum class BlurEdge {
  Transparent,  // pixels beyond the image count as clear (shadow masks, padded)
  Extend,       // the edge pixels continue (a backdrop cut from a larger picture)
};

// The widths (odd) of three successive box blurs that together approximate a Gaussian of
// deviation `sigma` pixels.
[[nodiscard]] std::array<int, 3> boxWidthsFor(double sigma);

// Draws `small` (A8 or ARGB32) `factor` times larger into `big` (the same format) with
// bilinear filtering and edges extended, as when the small image covers the big one's top left
// at that scale; then lays `tint` (premultiplied ARGB32 pixel, or 0 for none) over it. Made for
// blurred images, which lose nothing by being made small. Returns false when the surfaces do
// not fit together.
bool scaleUp(cairo_surface_t* small, int factor, cairo_surface_t* big, std::uint32_t tint = 0);

// Blurs the whole surface in place (A8 or ARGB32; other formats are left alone). A sigma
// below 0.2 pixel changes nothing.
void blurSurface(cairo_surface_t* surface, double sigma, BlurEdge edge = BlurEdge::Transparent);

}  // namespace pellora::ui
