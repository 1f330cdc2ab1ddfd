// The season reward track: ten tiers of season points, each with a free reward and, on every
// second tier, a premium ("Season Pass") reward. Shorter seasons get lower thresholds.
#pragma once

#include <optional>
#include <vector>

#include "meta/calendar.h"
#include "meta/catalogue.h"
#include "meta/reward.h"

namespace pellora::meta {

struct RewardTier {
  long long pts = 0;              // season points needed
  Reward free;                    // the free reward
  std::optional<Reward> premium;  // tiers 2, 4, 6, 8 and 10 (indices 1, 3, 5, 7, 9)
  bool operator==(const RewardTier&) const = default;
};

using Track = std::vector<RewardTier>;

// The track of a season: thresholds 10, 25, 45, … 330 scaled by max(0.25, min(1, days / 45))
// and rounded (halves up, at least 1); the looks are of the first slot (tiers 2, 3) and the
// second slot (tiers 8, 10), "board" and "sparkle" when the game gives fewer.
[[nodiscard]] Track buildTrack(const CurrentSeason& season, const std::vector<Slot>& slots);
// The track of the season in force; empty with none.
[[nodiscard]] Track buildTrack(const std::optional<CurrentSeason>& season,
                               const std::vector<Slot>& slots);

}  // namespace pellora::meta
