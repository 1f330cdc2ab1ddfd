// Progression: which level is played for a number or a day, and what a won level changes in
// the save record (stars, best score, top level, boosters earned, the daily streak) and
// hands to the season track. Draws nothing and stores nothing: the caller writes the record.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/game_config.h"
#include "core/level.h"
#include "game/progress/save_record.h"

namespace pellora {

// Adds season points (the meta layer's track); may be empty.
using SeasonPoints = std::function<void(int)>;

// The level of number n (1 or more) of a look.
[[nodiscard]] Level levelFor(int n, const Look& look);

// The daily level of the day `today` ("YYYY-MM-DD") for a look.
[[nodiscard]] Level dailyLevelFor(std::string_view today, const Look& look);

struct WinResult {
  int level = 0;  // the level number; ignored for the daily level
  bool daily = false;
  int stars = 1;  // 1 to 3
  int score = 0;
};

// Records a won level, hands its season points over and returns the award labels
// ("+1 {icon}" per booster earned, in table order). `today` is the local day key.
std::vector<std::string> recordResult(SaveRecord& record, const WinResult& win,
                                      std::string_view today, std::span<const Booster> boosters,
                                      const SeasonPoints& points);

// Counts one use of a booster: never below 0.
void spendBooster(SaveRecord& record, std::string_view id);

}  // namespace pellora
