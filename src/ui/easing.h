// Easing: how an animation's progress maps to its value, as CSS timing functions do.
#pragma once

namespace pellora::ui {

// A cubic Bézier timing curve from (0, 0) to (1, 1) through the control points (x1, y1) and
// (x2, y2), like CSS cubic-bezier(). x1 and x2 are kept within 0 to 1; y may overshoot, which
// makes the springy entrances of cards and stars.
class Easing {
 public:
  constexpr Easing() = default;  // linear
  constexpr Easing(double x1, double y1, double x2, double y2)
      : x1_(clamp01(x1)), y1_(y1), x2_(clamp01(x2)), y2_(y2), linear_(false) {}

  [[nodiscard]] static constexpr Easing linear() { return {}; }
  [[nodiscard]] static constexpr Easing ease() { return {0.25, 0.1, 0.25, 1}; }
  [[nodiscard]] static constexpr Easing easeOut() { return {0, 0, 0.58, 1}; }
  [[nodiscard]] static constexpr Easing easeInOut() { return {0.42, 0, 0.58, 1}; }

  // The value at progress t; t is clamped to 0 to 1, so 0 gives 0 and 1 gives 1.
  [[nodiscard]] double operator()(double t) const;

  constexpr bool operator==(const Easing&) const = default;

 private:
  static constexpr double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  [[nodiscard]] double solveX(double x) const;  // the curve parameter whose x is `x`

  double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
  bool linear_ = true;
};

}  // namespace pellora::ui
