// The daily level: the same for every player of a look on a given date.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/audience.h"
#include "core/level.h"

namespace pellora {

struct DailyPick {
  std::uint32_t hash = 0;  // of the day key followed by the game id
  int number = 0;          // 8 .. 47
  std::int64_t seed = 0;   // generator salt: hash mod 100000
  int extra = 2;           // extra moves
  bool operator==(const DailyPick&) const = default;
};

// h = h * 31 + code, kept as an unsigned 32-bit value at every step, over the day key and then
// the game id.
[[nodiscard]] DailyPick dailyPick(std::string_view dayKey, std::string_view gameId);

// The daily level of that day for the audience; its `seed` is the hash.
[[nodiscard]] Level dailyLevel(std::string_view dayKey, std::string_view gameId, Audience audience);

}  // namespace pellora
