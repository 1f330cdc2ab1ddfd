// The map HUD: the title bar with the look and star pills and the settings button, room for
// the hub's menu bar, and the "Play level {top}" and "Daily" buttons at the bottom.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/game_config.h"
#include "game/progress/save_record.h"
#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

struct MapHudModel {
  std::string title;                    // "pellora"
  std::string subtitle;                 // "Sort Puzzle"
  std::optional<std::string> lookName;  // none: the game has no table of looks (no look pill)
  int totalStars = 0;
  int top = 1;             // "Play level {top}"
  int streak = 0;          // "Daily · {streak}🔥" when above 0
  bool dailyDone = false;  // the daily level was won today
  bool operator==(const MapHudModel&) const = default;
};

// The model from the configuration, the current look, its save record and today's day key.
[[nodiscard]] MapHudModel mapHudModel(const GameConfig& config, const Look& look,
                                      const SaveRecord& record, std::string_view today);

// "Daily", or "Daily · {streak}🔥" with a streak.
[[nodiscard]] std::string dailyLabel(int streak);

// The whole-window HUD; only its buttons and pills take input. `menuBar` (the hub's) stands
// centred 64 px below the top edge, 12 px from either side.
[[nodiscard]] ui::Element mapHud(const ScreenContext& ctx, const MapHudModel& model,
                                 std::optional<ui::Element> menuBar = std::nullopt);

}  // namespace pellora::game::screens
