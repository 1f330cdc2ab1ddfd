// Stars: the ten-point star shape in gold or unlit, and the row of three big stars of the
// level and results cards.
#pragma once

#include "ui/element.h"

namespace pellora::game::screens {

// The gold of lit stars and star ticks, top to bottom.
[[nodiscard]] ui::Fill starGold();

// A star of `size` × `size` px: gold when lit, otherwise `unlit`.
[[nodiscard]] ui::Element star(double size, bool lit, ui::Color unlit);

enum class StarEntrance { Still, Pop };

// Three big stars (54 px, the middle one 64 px and raised 12 px), the first `lit` of them
// gold. With Pop each lit star grows in from nothing with a twist, 0.28 s after the one
// before it.
[[nodiscard]] ui::Element starsRow(int lit, StarEntrance entrance = StarEntrance::Still);

}  // namespace pellora::game::screens
