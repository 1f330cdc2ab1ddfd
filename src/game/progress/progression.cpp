/*
 * Works out what a win changes in the save record passed in, and keeps no state of its own.
 * recordResult sends a daily win to the streak and day's best, and a numbered one to the stars,
 * best score, top level and boosters, then hands over the points.
 */
#include "game/progress/progression.h"

#include <algorithm>

#include "config/level_points.h"
#include "core/daily_level.h"
#include "core/day_key.h"
#include "core/level_generator.h"
#include "core/saturating.h"

namespace pellora {
namespace {

std::string yesterdayOf(std::string_view today) {
  const auto date = parseDayKey(today);
  return date ? dayKey(previousDay(*date)) : std::string();
}

void recordDaily(SaveRecord& record, const WinResult& win, std::string_view today) {
  DailyRecord& daily = record.daily;
  if (daily.last != today) {
    // Compared before `last` is overwritten. With a streak of 4, a win the day after gives 5, a
    // longer gap gives 1, and a second win on the same day skips this.
    daily.streak = daily.last == yesterdayOf(today) ? saturatingAdd(daily.streak, 1) : 1;
    daily.last = std::string(today);
  }
  if (daily.bestDay != today) {
    daily.bestDay = std::string(today);
    daily.best = 0;
  }
  daily.best = std::max(daily.best, win.score);
}

std::vector<std::string> recordLevel(SaveRecord& record, const WinResult& win,
                                     std::span<const Booster> boosters) {
  const int n = win.level;
  if (n < 1) return {};
  if (win.stars > record.starsOf(n) && n <= kStarredLevels) {
    // One digit per level, level n at index n - 1: two stars on level 5 turn "33" into "33000",
    // then "33002".
    if (record.stars.size() < static_cast<std::size_t>(n)) record.stars.resize(n, '0');
    record.stars[n - 1] = static_cast<char>('0' + win.stars);
  }
  int& best = record.best[n];
  best = std::max(best, win.score);

  std::vector<std::string> awards;
  // Replays of lower levels earn no boosters, nor does the level at kTopLimit. With `every` at 5,
  // level 10 earns one and level 12 none.
  if (n == record.top && n < kTopLimit) {  // the last level there is never moves the top
    record.top = n + 1;
    for (const Booster& b : boosters) {
      if (n % b.every != 0) continue;
      record.setBoosterCount(b.id, saturatingAdd(record.boosterCount(b.id), 1));
      awards.push_back("+1 " + std::string(b.icon));
    }
  }
  return awards;
}

}  // namespace

Level levelFor(int n, const Look& look) {
  return makeLevel(n, look.audience, look.seed, 0);
}

Level dailyLevelFor(std::string_view today, const Look& look) {
  // Takes the look's audience but not its seed.
  return dailyLevel(today, gameConfig().game, look.audience);
}

std::vector<std::string> recordResult(SaveRecord& record, const WinResult& win,
                                      std::string_view today, std::span<const Booster> boosters,
                                      const SeasonPoints& points) {
  std::vector<std::string> awards;
  int earned = kDailyLevelPoints;
  if (win.daily) {
    recordDaily(record, win, today);
  } else {
    awards = recordLevel(record, win, boosters);
    earned = levelPoints(win.stars);
  }
  if (points) points(earned);
  return awards;
}

void spendBooster(SaveRecord& record, std::string_view id) {
  // An id with no count reads as 0 and is stored as 0.
  record.setBoosterCount(id, std::max(0, saturatingAdd(record.boosterCount(id), -1)));
}

}  // namespace pellora
