// What the web service takes in a sync body. A body with one value outside these is refused
// whole, so the game holds every value it sends within them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pellora::wire {

inline constexpr std::int64_t kMaxSyncDelta = 1'000'000'000;        // |delta|, gems in one sync
inline constexpr std::int64_t kMaxSyncSeq = 9'007'199'254'740'991;  // 2^53 - 1; seq from 1
inline constexpr std::int64_t kMaxSyncCount = 1'000'000'000;        // season points, daily total
inline constexpr std::size_t kMaxSyncItems = 2048;                  // entries of inv
inline constexpr std::size_t kMaxSyncSeasons = 256;                 // entries of seasons
inline constexpr std::size_t kMaxSyncTiers = 64;                    // entries of free and of prem
inline constexpr std::int64_t kDailyGiftDays = 7;                   // daily.step is 0 to 6

}  // namespace pellora::wire
