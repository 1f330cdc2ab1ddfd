/*
 * Turns style values into what is drawn: a fill becomes a paint placed for one box, a star clip a
 * list of points in shares of its box. Text styles take two steps: over() lays an element's set
 * fields on its parent's, then ResolvedText::from() gives defaults to what is still unset. No
 * state is kept between calls.
 */
#include "ui/style.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellora::ui {
namespace {

// The two alphas multiply: a stop of 0.8 under a fill alpha of 0.5 comes out at 0.4.
std::vector<gfx::ColorStop> colourStops(const std::vector<Stop>& stops, double alpha) {
  std::vector<gfx::ColorStop> out;
  out.reserve(stops.size());
  for (const Stop& s : stops)
    out.push_back({std::clamp(s.at, 0.0, 1.0), s.color.withAlpha(s.color.a * alpha)});
  return out;
}

}  // namespace

std::optional<gfx::Paint> Fill::resolve(Rect box, double alpha) const {
  switch (kind) {
    case Kind::None:
      return std::nullopt;
    case Kind::Solid:
      return gfx::Paint(color.withAlpha(color.a * alpha));
    case Kind::Linear: {
      // CSS: the gradient line runs through the centre at `angle` (0 points up, clockwise)
      // and is just long enough for the corners to take the end colours.
      const double a = angle * std::numbers::pi / 180;
      const double dx = std::sin(a), dy = -std::cos(a);
      // For a 100 by 40 box, angle 90 gives direction (1, 0) and half 50, so the line runs from
      // the left edge to the right; angle 180 gives (0, 1) and half 20.
      const double half = (std::abs(box.width * dx) + std::abs(box.height * dy)) / 2;
      const Point c = box.center();
      return gfx::Paint(gfx::Gradient::linear({c.x - dx * half, c.y - dy * half},
                                              {c.x + dx * half, c.y + dy * half},
                                              colourStops(stops, alpha)));
    }
    case Kind::Radial: {
      const Point c{box.x + centre.x * box.width, box.y + centre.y * box.height};
      const double fx = std::max(c.x - box.x, box.right() - c.x);
      const double fy = std::max(c.y - box.y, box.bottom() - c.y);
      // The floor keeps the radius above zero for a box without size.
      const double r = std::max(std::hypot(fx, fy), 1e-6);
      return gfx::Paint(gfx::Gradient::radial(c, 0, c, r, colourStops(stops, alpha)));
    }
  }
  return std::nullopt;
}

Clip Clip::star() {
  return {Kind::Polygon,
          {{0.50, 0.00},
           {0.61, 0.35},
           {0.98, 0.35},
           {0.68, 0.57},
           {0.79, 0.91},
           {0.50, 0.70},
           {0.21, 0.91},
           {0.32, 0.57},
           {0.02, 0.35},
           {0.39, 0.35}}};
}

TextStyle TextStyle::over(const TextStyle& parent) const {
  TextStyle t = parent;
  // Tests presence, not the value, so a child's underline = false or letterSpacing = 0 still
  // overrides its parent.
  auto take = [](auto& into, const auto& mine) {
    if (mine) into = mine;
  };
  take(t.face, face);
  take(t.weight, weight);
  take(t.size, size);
  take(t.color, color);
  take(t.lineHeight, lineHeight);
  take(t.letterSpacing, letterSpacing);
  take(t.upperCase, upperCase);
  take(t.align, align);
  take(t.shadow, shadow);
  take(t.underline, underline);
  take(t.wrap, wrap);
  return t;
}

ResolvedText ResolvedText::from(const TextStyle& s) {
  ResolvedText r;
  r.face = s.face.value_or(r.face);
  r.weight = s.weight.value_or(r.weight);
  r.size = s.size.value_or(r.size);
  r.color = s.color.value_or(r.color);
  r.lineHeight = s.lineHeight.value_or(r.lineHeight);
  r.letterSpacing = s.letterSpacing.value_or(r.letterSpacing);
  r.upperCase = s.upperCase.value_or(r.upperCase);
  r.align = s.align.value_or(r.align);
  // Stays optional, as having no shadow is a valid result.
  r.shadow = s.shadow;
  r.underline = s.underline.value_or(r.underline);
  r.wrap = s.wrap.value_or(r.wrap);
  return r;
}

}  // namespace pellora::ui
