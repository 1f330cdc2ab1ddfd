/*
 * Hashes the day key and game id into one number and derives a repeatable daily level from it.
 */
#include "core/daily_level.h"

#include "core/level_generator.h"

namespace pellora {

DailyPick dailyPick(std::string_view dayKey, std::string_view gameId) {
  std::uint32_t h = 0;
  for (std::string_view part : {dayKey, gameId})
    for (char c : part)
      h = h * 31u + static_cast<unsigned char>(c);
  // Hash 123456 gives number 24 and seed 23456.
  return DailyPick{h, 8 + static_cast<int>(h % 40), static_cast<std::int64_t>(h % 100000), 2};
}

Level dailyLevel(std::string_view dayKey, std::string_view gameId, Audience audience) {
  const DailyPick pick = dailyPick(dayKey, gameId);
  Level level = makeLevel(pick.number, audience, pick.seed, pick.extra);
  // Replaces the seed makeLevel computed from number and salt.
  level.seed = pick.hash;
  return level;
}

}  // namespace pellora
