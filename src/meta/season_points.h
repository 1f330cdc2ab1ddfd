// Season points: how play feeds the reward track and when the player hears of it, and the
// daily gift claim with its points. The hub calls these and shows the texts they return.
#pragma once

#include <optional>
#include <string>

#include "meta/calendar.h"
#include "meta/meta_store.h"
#include "meta/track.h"

namespace pellora::meta {

// The points of a won level are the game's (config/level_points.h), handed in through the hub.
inline constexpr int kDailyGiftPoints = 5;  // the daily gift claimed while a season runs

// Adds n points (rounded, halves up) to the season in force. Returns the toast
// "{name} reward ready! Open the season to claim it." when the award made more rewards
// claimable than before (one toast however many); none otherwise, and nothing happens with
// no store, no season or n ≤ 0.
std::optional<std::string> awardSeasonPoints(MetaStore* store,
                                             const std::optional<CurrentSeason>& season,
                                             const Track& track, double n);

struct DailyClaim {
  std::optional<Reward> gift;              // none when today's gift was already claimed
  std::optional<std::string> rewardReady;  // the season's "reward ready" toast, if any
};

// The daily gift on the hub's clock: claims it and, while a season runs, awards its 5 points.
DailyClaim claimDailyGift(MetaStore& store, const std::optional<CurrentSeason>& season,
                          const Track& track, TimePoint now);

}  // namespace pellora::meta
