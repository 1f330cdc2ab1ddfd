/*
 * Builds Cairo gradient patterns: each factory creates a pattern from its geometry, withStops adds
 * the stops and the extend mode, and the private constructor takes over the pattern's one
 * reference.
 */
#include "gfx/paint.h"

namespace pellora::gfx {
namespace {

cairo_pattern_t* withStops(cairo_pattern_t* pattern, std::span<const ColorStop> stops) {
  // Channels go from 0..255 to Cairo's 0..1; alpha is passed as it is.
  for (const ColorStop& s : stops)
    cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.color.r / 255.0, s.color.g / 255.0,
                                      s.color.b / 255.0, s.color.a);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  return pattern;
}

}  // namespace

Gradient Gradient::linear(Point from, Point to, std::span<const ColorStop> stops) {
  return Gradient(withStops(cairo_pattern_create_linear(from.x, from.y, to.x, to.y), stops));
}

Gradient Gradient::radial(Point c0, double r0, Point c1, double r1,
                          std::span<const ColorStop> stops) {
  return Gradient(withStops(cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1), stops));
}

}  // namespace pellora::gfx
