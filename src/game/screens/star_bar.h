// The play HUD's star bar: how far the score fills it and where its three star ticks stand.
#pragma once

#include <array>

#include "ui/element.h"

namespace pellora::game::screens {

// Positions are percentages of the bar's width.
struct StarBarState {
  double fill = 0;                // min(100, score / F × 100)
  std::array<double, 3> ticks{};  // min(100, t / F × 100) for each threshold t
  std::array<bool, 3> lit{};      // score ≥ t
  bool operator==(const StarBarState&) const = default;
};

// The bar for `score` against the three star thresholds; its full scale F is the third
// threshold × 1.1. Thresholds that leave no scale (F ≤ 0) give an empty bar with its ticks
// at the start.
[[nodiscard]] StarBarState starBarState(long long score, const std::array<int, 3>& thresholds);

// The bar: a 16 px groove, its gold fill (gliding to a new width over 0.3 s when the HUD is
// rebuilt) and three 24 px star ticks centred on their positions.
[[nodiscard]] ui::Element starBar(const StarBarState& state);

}  // namespace pellora::game::screens
