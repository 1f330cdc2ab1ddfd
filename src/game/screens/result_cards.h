// The results cards: the win card (stars popping in, the score, the reward, the share
// button) and the lose card (what was still to do). Both carry the `results` marker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/game_config.h"
#include "core/level.h"
#include "game/progress/progression.h"
#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

struct WinCardModel {
  int n = 1;           // the level number (ignored for the daily level)
  bool daily = false;  // the daily level
  int stars = 1;       // earned, 1 to 3
  long long score = 0;
  std::vector<std::string> awards;  // "+1 ↩️", "+1 🧪"; empty: no "Reward:" line
  std::string title;                // the game's title, for the share text
  bool operator==(const WinCardModel&) const = default;
};

struct LoseCardModel {
  bool daily = false;
  std::vector<Goal> goals;  // the board's goals; those still open are listed
  std::string moveWord{kMoveWord};
  bool operator==(const LoseCardModel&) const = default;
};

// The model of a recorded win with the award labels it earned.
[[nodiscard]] WinCardModel winCardModel(const WinResult& win, std::vector<std::string> awards,
                                        std::string_view title);

// The win card's own share text: the daily boast, or the three-star boast of an ordinary
// level; none otherwise (the hub then makes one of its own).
[[nodiscard]] std::optional<std::string> shareText(const ScreenContext& ctx,
                                                   const WinCardModel& model);

// "Level {n} complete!" or "Daily level done!", the stars, the big score, "Reward: ..." when
// something was earned, "Next level" (next) or for the daily level "Back to map" (close), the
// share button when there is a share text, and "Play again" (retry, or godaily).
[[nodiscard]] ui::Element winCard(const ScreenContext& ctx, const WinCardModel& model);

// "Out of {moveWord}", "So close! Still to do:", a chip per open goal with what is left,
// "Try again" (retry, or godaily) and "Back to map" (close).
[[nodiscard]] ui::Element loseCard(const ScreenContext& ctx, const LoseCardModel& model);

}  // namespace pellora::game::screens
