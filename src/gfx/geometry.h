// Small value types of the drawing layer, in logical pixels unless said otherwise.
#pragma once

#include <algorithm>

namespace pellora::gfx {

struct Point {
  double x = 0, y = 0;
  constexpr bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  constexpr bool operator==(const Size&) const = default;
};

// Half-open: contains x in [x, x + width) and y in [y, y + height).
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] constexpr double right() const { return x + width; }
  [[nodiscard]] constexpr double bottom() const { return y + height; }
  [[nodiscard]] constexpr Point center() const { return {x + width / 2, y + height / 2}; }
  [[nodiscard]] constexpr bool empty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] constexpr bool contains(Point p) const {
    return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
  }
  // Whether the two share any point; an empty rect shares none.
  [[nodiscard]] constexpr bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() &&
           o.y < bottom();
  }
  [[nodiscard]] constexpr Rect inflated(double d) const {
    return {x - d, y - d, width + 2 * d, height + 2 * d};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// The radii of a rounded rectangle's corners; a single number rounds all four.
struct CornerRadii {
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

  constexpr CornerRadii() = default;
  constexpr CornerRadii(double all)  // NOLINT: a plain radius reads best at call sites
      : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all) {}
  constexpr CornerRadii(double tl, double tr, double br, double bl)
      : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl) {}
  constexpr bool operator==(const CornerRadii&) const = default;
};

// An affine map: x' = a·x + c·y + e, y' = b·x + d·y + f (the order of an HTML canvas).
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  [[nodiscard]] constexpr Point apply(Point p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
  }
  constexpr bool operator==(const Transform&) const = default;
};

}  // namespace pellora::gfx
