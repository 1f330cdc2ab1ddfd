// The cards that open a level: the level card of level n and the daily card.
#pragma once

#include <string>
#include <vector>

#include "config/game_config.h"
#include "core/level.h"
#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

struct LevelCardModel {
  int n = 1;                // the level number
  std::vector<Goal> goals;  // of the level record
  int moves = 0;            // its move budget
  std::string moveWord{kMoveWord};
  int stars = 0;  // already earned on it (0 to 3)
  bool operator==(const LevelCardModel&) const = default;
};

struct DailyCardModel {
  std::vector<Goal> goals;  // of today's daily level
  int moves = 0;
  std::string moveWord{kMoveWord};
  bool operator==(const DailyCardModel&) const = default;
};

// The models from a level record (and the stars earned on it).
[[nodiscard]] LevelCardModel levelCardModel(int n, const Level& level, int starsEarned);
[[nodiscard]] DailyCardModel dailyCardModel(const Level& daily);

// "Level {n}" (with "Hard" on every tenth level), its goals, "{moves} {moveWord}", its stars,
// "Play" (go n) and "Back to map" (close), on the shade.
[[nodiscard]] ui::Element levelCard(const ScreenContext& ctx, const LevelCardModel& model);

// "Daily level", its goals, "{moves} {moveWord} · same for everyone today", "Play" (godaily)
// and "Back to map" (close), on the shade.
[[nodiscard]] ui::Element dailyCard(const ScreenContext& ctx, const DailyCardModel& model);

}  // namespace pellora::game::screens
