// The play HUD: the top panel (pause, moves badge, goal chips), the score panel with the star
// bar, and the row of booster buttons at the bottom.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "config/game_config.h"
#include "core/level.h"
#include "game/progress/save_record.h"
#include "game/screens/buttons.h"
#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

struct PlayHudModel {
  int moves = 0;                       // moves left on the board
  std::string moveWord{kMoveWord};     // shown in capitals under the number
  std::vector<Goal> goals;             // the board's goals with what they have
  long long score = 0;                 // the board's score
  std::array<int, 3> thresholds{};     // star thresholds of level max(1, n)
  std::vector<BoosterStock> boosters;  // in the booster table's order
  bool operator==(const PlayHudModel&) const = default;
};

// Every booster of the table with its icon and its count in the record (0 when absent).
[[nodiscard]] std::vector<BoosterStock> boosterStocks(std::span<const Booster> table,
                                                      const SaveRecord& record);

// The 64 px moves badge: the number over the word in capitals.
[[nodiscard]] ui::Element movesBadge(int moves, const std::string& word);

// The whole-window HUD; its two panels take input (so taps on them never reach the board),
// and so do its buttons.
[[nodiscard]] ui::Element playHud(const ScreenContext& ctx, const PlayHudModel& model);

}  // namespace pellora::game::screens
