#include "meta/hub/icons.h"

#include <algorithm>

namespace pellora::meta::icons {
namespace {

using gfx::Color;

// Points of the icon in shares of the largest square centred in the box.
struct Square {
  double x, y, s;
  [[nodiscard]] gfx::Point at(double px, double py) const { return {x + px * s, y + py * s}; }
};

Square square(gfx::Rect box) {
  const double s = std::min(box.width, box.height);
  return {box.x + (box.width - s) / 2, box.y + (box.height - s) / 2, s};
}

void polygon(gfx::Canvas& canvas, const Square& q, std::initializer_list<gfx::Point> points) {
  canvas.beginPath();
  bool first = true;
  for (const gfx::Point& p : points) {
    const gfx::Point at = q.at(p.x, p.y);
    if (first)
      canvas.moveTo(at.x, at.y);
    else
      canvas.lineTo(at.x, at.y);
    first = false;
  }
  canvas.closePath();
}

}  // namespace

void gem(gfx::Canvas& canvas, gfx::Rect box) {
  const Square q = square(box);
  polygon(canvas, q, {{0.22, 0.18}, {0.78, 0.18}, {0.96, 0.4}, {0.5, 0.92}, {0.04, 0.4}});
  canvas.fill(gfx::Paint(Color::rgb(0x4f, 0xc3, 0xf7)));
  polygon(canvas, q, {{0.22, 0.18}, {0.78, 0.18}, {0.96, 0.4}, {0.04, 0.4}});
  canvas.fill(gfx::Paint(Color::rgb(0xb3, 0xe9, 0xff)));
  polygon(canvas, q, {{0.32, 0.4}, {0.68, 0.4}, {0.5, 0.92}});
  canvas.fill(gfx::Paint(Color::rgb(0x29, 0x8f, 0xd0)));
}

void gift(gfx::Canvas& canvas, gfx::Rect box) {
  const Square q = square(box);
  const auto rect = [&](double x, double y, double w, double h, Color c) {
    const gfx::Point a = q.at(x, y);
    canvas.fillRect({a.x, a.y, w * q.s, h * q.s}, gfx::Paint(c));
  };
  rect(0.12, 0.42, 0.76, 0.5, Color::rgb(0xff, 0x5a, 0x6e));
  rect(0.06, 0.3, 0.88, 0.16, Color::rgb(0xff, 0x7a, 0x8a));
  rect(0.43, 0.3, 0.14, 0.62, Color::rgb(0xff, 0xd1, 0x66));
  canvas.beginPath();
  const gfx::Point l = q.at(0.34, 0.2), r = q.at(0.66, 0.2);
  canvas.ellipse(l.x, l.y, 0.15 * q.s, 0.09 * q.s, 0.5);
  canvas.ellipse(r.x, r.y, 0.15 * q.s, 0.09 * q.s, -0.5);
  canvas.fill(gfx::Paint(Color::rgb(0xff, 0xd1, 0x66)));
}

void bag(gfx::Canvas& canvas, gfx::Rect box) {
  const Square q = square(box);
  polygon(canvas, q, {{0.14, 0.34}, {0.86, 0.34}, {0.92, 0.92}, {0.08, 0.92}});
  canvas.fill(gfx::Paint(Color::rgb(0x9f, 0xd8, 0xff)));
  canvas.beginPath();
  const gfx::Point c = q.at(0.5, 0.36);
  canvas.arc(c.x, c.y, 0.2 * q.s, 3.14159265358979, 2 * 3.14159265358979);
  canvas.stroke(gfx::Paint(Color::rgb(0xee, 0xf2, 0xff)),
                {std::max(1.0, 0.08 * q.s), gfx::LineCap::Round});
}

void tick(gfx::Canvas& canvas, gfx::Rect box) {
  const Square q = square(box);
  const gfx::Point c = q.at(0.5, 0.5);
  canvas.beginPath();
  canvas.arc(c.x, c.y, 0.48 * q.s, 0, 2 * 3.14159265358979);
  canvas.fill(gfx::Paint(Color::rgb(0x2f, 0xa8, 0x6a)));
  canvas.beginPath();
  const gfx::Point a = q.at(0.27, 0.52), b = q.at(0.44, 0.68), e = q.at(0.74, 0.34);
  canvas.moveTo(a.x, a.y);
  canvas.lineTo(b.x, b.y);
  canvas.lineTo(e.x, e.y);
  canvas.stroke(gfx::Paint(Color::rgb(0xff, 0xff, 0xff)),
                {std::max(1.5, 0.11 * q.s), gfx::LineCap::Round, gfx::LineJoin::Round});
}

}  // namespace pellora::meta::icons
