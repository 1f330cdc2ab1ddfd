#include "ui/easing.h"

#include <cmath>

namespace pellora::ui {
namespace {

// One coordinate of the curve at parameter s, with end points 0 and 1.
double bezier(double s, double p1, double p2) {
  const double u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

double slope(double s, double p1, double p2) {
  const double u = 1 - s;
  return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

}  // namespace

double Easing::solveX(double x) const {
  // Newton's method converges in a few steps on these gentle curves; bisection takes over
  // where the slope flattens.
  double s = x;
  for (int i = 0; i < 8; ++i) {
    const double err = bezier(s, x1_, x2_) - x;
    if (std::abs(err) < 1e-7) return s;
    const double d = slope(s, x1_, x2_);
    if (std::abs(d) < 1e-6) break;
    s -= err / d;
  }
  double lo = 0, hi = 1;
  s = x;
  for (int i = 0; i < 60 && hi - lo > 1e-9; ++i) {
    if (bezier(s, x1_, x2_) < x)
      lo = s;
    else
      hi = s;
    s = (lo + hi) / 2;
  }
  return s;
}

double Easing::operator()(double t) const {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  if (linear_) return t;
  return bezier(solveX(t), y1_, y2_);
}

}  // namespace pellora::ui
