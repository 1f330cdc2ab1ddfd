// Where the screens pin panels out of the flow, against their parent's edges.
#pragma once

#include <optional>

#include "ui/style.h"

namespace pellora::game::screens {

// Across the top, `top` px down and `sides` px in from left and right.
[[nodiscard]] inline ui::Anchors topEdge(double top, double sides) {
  return {sides, top, sides, std::nullopt};
}
// Across the bottom, `bottom` px up and `sides` px in from left and right.
[[nodiscard]] inline ui::Anchors bottomEdge(double bottom, double sides) {
  return {sides, std::nullopt, sides, bottom};
}
// At the top-right corner; negative values reach out of the parent.
[[nodiscard]] inline ui::Anchors topRightCorner(double top, double right) {
  return {std::nullopt, top, right, std::nullopt};
}
// At a point from the top-left corner.
[[nodiscard]] inline ui::Anchors topLeftAt(double left, double top) {
  return {left, top, std::nullopt, std::nullopt};
}
// The full width, from `top` to `bottom` px inside (negative: reaching out).
[[nodiscard]] inline ui::Anchors band(double top, double bottom) {
  return {0.0, top, 0.0, bottom};
}

}  // namespace pellora::game::screens
