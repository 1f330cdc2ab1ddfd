// Affine helpers over gfx::Transform for placing elements: composing, inverting, and the
// transform from an element's own coordinates to its parent's. toCairo is for the painter,
// which sets transforms on the Cairo context directly (see ui/painter.h).
#pragma once

#include <cairo.h>

#include <optional>

#include "gfx/geometry.h"
#include "ui/motion.h"

namespace pellora::ui {

using gfx::Transform;

// First `inner`, then `outer`.
[[nodiscard]] Transform compose(const Transform& outer, const Transform& inner);
[[nodiscard]] std::optional<Transform> inverted(const Transform& t);
[[nodiscard]] Transform translation(double dx, double dy);
// The axis-aligned bounds of a rectangle after the transform.
[[nodiscard]] gfx::Rect boundsOf(const Transform& t, gfx::Rect r);
[[nodiscard]] cairo_matrix_t toCairo(const Transform& t);

// From an element's own coordinates (its border box's top left at 0, 0) to its parent's: the
// frame's place, the style offset and the pose's shift, then the pose's rotation and scale
// about the box's centre.
[[nodiscard]] Transform toParent(gfx::Rect frame, gfx::Point offset, const Pose& pose);

}  // namespace pellora::ui
