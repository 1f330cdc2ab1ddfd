/*
 * Builds and combines the affine matrices that place elements. A Transform takes x to a·x + c·y +
 * e and y to b·x + d·y + f, and compose, inverted and toCairo all rely on that order of the six
 * numbers. toParent joins the rest: a translation, then compose when the pose also turns or
 * scales.
 */
#include "ui/affine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellora::ui {

Transform compose(const Transform& o, const Transform& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

std::optional<Transform> inverted(const Transform& t) {
  const double det = t.a * t.d - t.b * t.c;
  // Nearly flat transforms have no usable inverse: a uniform scale below 1e-6 already lands here.
  if (std::abs(det) < 1e-12) return std::nullopt;
  const double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
  return Transform{a, b, c, d, -(a * t.e + c * t.f), -(b * t.e + d * t.f)};
}

Transform translation(double dx, double dy) {
  return {1, 0, 0, 1, dx, dy};
}

gfx::Rect boundsOf(const Transform& t, gfx::Rect r) {
  const gfx::Point corners[] = {t.apply({r.x, r.y}), t.apply({r.right(), r.y}),
                                t.apply({r.x, r.bottom()}), t.apply({r.right(), r.bottom()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const gfx::Point& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

cairo_matrix_t toCairo(const Transform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.e, t.f);
  return m;
}

Transform toParent(gfx::Rect frame, gfx::Point offset, const Pose& pose) {
  Transform t = translation(frame.x + offset.x + pose.dx, frame.y + offset.y + pose.dy);
  if (pose.scale == 1 && pose.rotate == 0) return t;
  const double cx = frame.width / 2, cy = frame.height / 2;
  const double r = pose.rotate * std::numbers::pi / 180;
  // The shift in `about` keeps the centre still: a 100 × 40 box at scale 0.5 gets (25, 10), so it
  // covers 25 to 75 across and 10 to 30 down.
  const double cs = std::cos(r) * pose.scale, sn = std::sin(r) * pose.scale;
  // About the centre: translate(c) · rotate · scale · translate(−c).
  const Transform about{cs, sn, -sn, cs, cx - (cs * cx - sn * cy), cy - (sn * cx + cs * cy)};
  return compose(t, about);
}

}  // namespace pellora::ui
