// What fills and strokes are painted with: a solid colour or a gradient.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <span>
#include <variant>

#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/shared_handle.h"

namespace pellora::gfx {

struct ColorStop {
  double offset = 0;  // 0 to 1 along the gradient
  Color color{};
};

// A linear or radial gradient. Immutable once made; copies share one Cairo pattern.
class Gradient {
 public:
  // Along the line from `from` to `to`; beyond its ends the end colours continue.
  [[nodiscard]] static Gradient linear(Point from, Point to, std::span<const ColorStop> stops);
  [[nodiscard]] static Gradient linear(Point from, Point to,
                                       std::initializer_list<ColorStop> stops) {
    return linear(from, to, std::span(stops.begin(), stops.size()));
  }
  // Between the circles (c0, r0) and (c1, r1), like an HTML canvas' radial gradient.
  [[nodiscard]] static Gradient radial(Point c0, double r0, Point c1, double r1,
                                       std::span<const ColorStop> stops);
  [[nodiscard]] static Gradient radial(Point c0, double r0, Point c1, double r1,
                                       std::initializer_list<ColorStop> stops) {
    return radial(c0, r0, c1, r1, std::span(stops.begin(), stops.size()));
  }

  [[nodiscard]] cairo_pattern_t* native() const { return pattern_.get(); }

 private:
  explicit Gradient(cairo_pattern_t* pattern) : pattern_(pattern) {}
  SharedHandle<cairo_pattern_t, cairo_pattern_reference, cairo_pattern_destroy> pattern_;
};

// A colour or a gradient; converts implicitly from either.
class Paint {
 public:
  Paint(Color color) : value_(color) {}                  // NOLINT: implicit on purpose
  Paint(const Gradient& gradient) : value_(gradient) {}  // NOLINT: implicit on purpose

  [[nodiscard]] const Color* color() const { return std::get_if<Color>(&value_); }
  [[nodiscard]] const Gradient* gradient() const { return std::get_if<Gradient>(&value_); }

 private:
  std::variant<Color, Gradient> value_;
};

}  // namespace pellora::gfx
