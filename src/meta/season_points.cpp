/*
 * Turns play and the daily gift into season points on a MetaStore, and reports when those points
 * open a new reward.
 */
#include "meta/season_points.h"

namespace pellora::meta {

std::optional<std::string> awardSeasonPoints(MetaStore* store,
                                             const std::optional<CurrentSeason>& season,
                                             const Track& track, double n) {
  if (store == nullptr || !season || !(n > 0)) return std::nullopt;
  // Nothing is claimed between the two counts, so only the points can raise the second. From 8
  // points, adding 5 passes a tier at 10.
  const std::size_t before = store->claimable(season->key, track).size();
  store->addPoints(season->key, n);
  const std::size_t after = store->claimable(season->key, track).size();
  if (after <= before) return std::nullopt;
  return season->name + " reward ready! Open the season to claim it.";
}

DailyClaim claimDailyGift(MetaStore& store, const std::optional<CurrentSeason>& season,
                          const Track& track, TimePoint now) {
  DailyClaim claim;
  claim.gift = store.claimDaily(now);
  if (claim.gift && season)
    claim.rewardReady = awardSeasonPoints(&store, season, track, kDailyGiftPoints);
  return claim;
}

}  // namespace pellora::meta
