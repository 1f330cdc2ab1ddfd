#include "board/unit_marks.h"

#include <array>
#include <cmath>
#include <numbers>

#include "gfx/color.h"

namespace pellora {
namespace {

using gfx::Canvas;

constexpr gfx::Color kMark = gfx::Color::rgb(255, 255, 255, 0.95);
constexpr gfx::Color kEdge = gfx::Color::rgb(20, 16, 40, 0.45);

enum class Ink { Solid, Line };  // a filled shape, or one drawn as strokes

constexpr std::array<std::string_view, kMarkShapes> kNames = {
    "circle",     "triangle", "square", "diamond",   "star",  "cross",           "ring",
    "bar",        "saltire",  "dots",   "half disc", "frame", "hollow triangle", "hollow diamond",
    "three dots", "post"};

// A closed polygon of `n` corners on a circle of radius r, the first straight up.
void polygon(Canvas& c, gfx::Point o, double r, int n, double turn = 0) {
  for (int i = 0; i < n; ++i) {
    const double a = -std::numbers::pi / 2 + turn + 2 * std::numbers::pi * i / n;
    const double x = o.x + r * std::cos(a), y = o.y + r * std::sin(a);
    if (i == 0)
      c.moveTo(x, y);
    else
      c.lineTo(x, y);
  }
  c.closePath();
}

void dot(Canvas& c, double x, double y, double r) {
  c.moveTo(x + r, y);
  c.arc(x, y, r, 0, 2 * std::numbers::pi);
  c.closePath();
}

// Lays the path of symbol k, fitting a square of half side h about o; says how it is inked.
Ink shapePath(Canvas& c, int k, gfx::Point o, double h) {
  const double x = o.x, y = o.y;
  switch (k) {
    case 0:  // circle
      dot(c, x, y, 0.8 * h);
      return Ink::Solid;
    case 1:  // triangle, point up
      polygon(c, {x, y + 0.15 * h}, h, 3);
      return Ink::Solid;
    case 2:  // square
      c.rect({x - 0.72 * h, y - 0.72 * h, 1.44 * h, 1.44 * h});
      return Ink::Solid;
    case 3:  // diamond
      polygon(c, o, h, 4);
      return Ink::Solid;
    case 4: {  // five-pointed star
      for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
        const double r = i % 2 == 0 ? h : 0.42 * h;
        if (i == 0)
          c.moveTo(x + r * std::cos(a), y + r * std::sin(a));
        else
          c.lineTo(x + r * std::cos(a), y + r * std::sin(a));
      }
      c.closePath();
      return Ink::Solid;
    }
    case 5: {  // cross (plus)
      const double a = 0.3 * h;
      c.rect({x - h, y - a, 2 * h, 2 * a});
      c.rect({x - a, y - h, 2 * a, 2 * h});
      return Ink::Solid;
    }
    case 6:  // ring
      c.moveTo(x + 0.68 * h, y);
      c.arc(x, y, 0.68 * h, 0, 2 * std::numbers::pi);
      return Ink::Line;
    case 7:  // bar
      c.rect({x - h, y - 0.3 * h, 2 * h, 0.6 * h});
      return Ink::Solid;
    case 8:  // saltire (an x)
      c.moveTo(x - 0.7 * h, y - 0.7 * h);
      c.lineTo(x + 0.7 * h, y + 0.7 * h);
      c.moveTo(x + 0.7 * h, y - 0.7 * h);
      c.lineTo(x - 0.7 * h, y + 0.7 * h);
      return Ink::Line;
    case 9:  // two dots side by side
      dot(c, x - 0.5 * h, y, 0.38 * h);
      dot(c, x + 0.5 * h, y, 0.38 * h);
      return Ink::Solid;
    case 10:  // half disc, flat side down
      c.moveTo(x - 0.9 * h, y + 0.4 * h);
      c.arc(x, y + 0.4 * h, 0.9 * h, std::numbers::pi, 2 * std::numbers::pi);  // over the top
      c.closePath();
      return Ink::Solid;
    case 11:  // frame (a hollow square)
      c.rect({x - 0.62 * h, y - 0.62 * h, 1.24 * h, 1.24 * h});
      return Ink::Line;
    case 12:  // hollow triangle
      polygon(c, {x, y + 0.12 * h}, 0.85 * h, 3);
      return Ink::Line;
    case 13:  // hollow diamond
      polygon(c, o, 0.85 * h, 4);
      return Ink::Line;
    case 14:  // three dots in a triangle
      dot(c, x, y - 0.5 * h, 0.32 * h);
      dot(c, x - 0.55 * h, y + 0.42 * h, 0.32 * h);
      dot(c, x + 0.55 * h, y + 0.42 * h, 0.32 * h);
      return Ink::Solid;
    default:  // post (an upright bar)
      c.rect({x - 0.3 * h, y - h, 0.6 * h, 2 * h});
      return Ink::Solid;
  }
}

}  // namespace

std::string_view markName(Colour k) {
  return kNames[k % kMarkShapes];
}

void paintUnitMark(Canvas& canvas, Colour k, gfx::Point centre, double side) {
  if (!(side > 0) || !std::isfinite(side)) return;
  const double h = side / 2;
  const double edge = std::max(1.0, 0.09 * side);
  canvas.beginPath();
  const Ink ink = shapePath(canvas, k % kMarkShapes, centre, h);
  gfx::StrokeStyle line;
  line.join = gfx::LineJoin::Round;
  line.cap = gfx::LineCap::Round;
  if (ink == Ink::Solid) {
    line.width = 2 * edge;
    canvas.stroke(kEdge, line);  // half of it shows outside the shape
    canvas.fill(kMark);
  } else {
    const double width = std::max(1.5, 0.2 * side);
    line.width = width + 2 * edge;
    canvas.stroke(kEdge, line);
    line.width = width;
    canvas.stroke(kMark, line);
  }
  canvas.beginPath();
}

}  // namespace pellora
