// Goals as the screens show them: the ice goal icon, the cards' chips with a text, and the
// play HUD's chips with what is still to do or a tick.
#pragma once

#include <string>
#include <vector>

#include "core/level.h"
#include "ui/element.h"

namespace pellora::game::screens {

// The 28 × 28 ice square with its bright inner ring.
[[nodiscard]] ui::Element goalIcon();

// A card's chip: the goal icon and `text` ("Sort 5 colours", or the amount still to do).
[[nodiscard]] ui::Element cardGoalChip(std::string text);

// The play HUD's chip: the goal icon and `need` − `have`, or "✓" on a done chip that glows.
[[nodiscard]] ui::Element hudGoalChip(const Goal& goal);

// Chips in rows that wrap, centred, 10 px apart.
[[nodiscard]] ui::Element chipRows(std::vector<ui::Element> chips);

}  // namespace pellora::game::screens
