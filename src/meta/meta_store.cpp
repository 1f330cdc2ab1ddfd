/*
 * Keeps one game's wallet, items, season progress and daily gifts in a single record in memory and
 * mirrors it to the key-value store as JSON. The constructor loads the record; give, spend, equip,
 * addPoints and the claims edit it and then save the whole of it. The claims update their own
 * bookkeeping first and leave the save to give, so the mark and the reward land in one write. A
 * failed read holds back saving until a later load can read the store.
 */
#include "meta/meta_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/store/key_value_store.h"

namespace pellora::meta {
namespace {

bool holds(const std::vector<long long>& list, long long value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// round(n) with halves up, at least 0, held below the range's end.
long long roundedPoints(double n) {
  if (!(n > 0)) return 0;  // also NaN
  // 2.4 becomes 2, 2.5 becomes 3 and 0.4 becomes 0.
  const double r = std::floor(n + 0.5);
  // 9.2e18 lies just under the largest long long, so the cast stays in range and larger values,
  // infinity among them, become the maximum.
  return r >= 9.2e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(r);
}

}  // namespace

MetaStore::MetaStore(KeyValueStore& store, std::string_view game)
    : store_(store), key_("brenvo.bm." + std::string(game)) {
  load();
}

const MetaRecord& MetaStore::load() {
  const StoreRead stored = store_.read(key_);
  readFailed_ = stored.failed;
  // An absent value is read as the JSON text null, which is not an object and so yields the
  // default record.
  record_ = readMetaRecord(stored.value ? std::string_view(*stored.value) : "null");
  return record_;
}

bool MetaStore::save() {
  if (readFailed_) return false;  // the defaults in memory would replace the player's record
  return store_.set(key_, writeMetaRecord(record_));
}

bool MetaStore::owns(std::string_view item) const {
  return std::find(record_.inv.begin(), record_.inv.end(), item) != record_.inv.end();
}

void MetaStore::give(const Reward& reward) {
  if (reward.isItem()) {
    if (!owns(reward.item)) record_.inv.push_back(reward.item);
  } else if (reward.gems > 0) {
    record_.gems = saturatingAdd(record_.gems, reward.gems);
    record_.pend = saturatingAdd(record_.pend, reward.gems);
  }
  save();
}

bool MetaStore::spend(long long n) {
  if (n < 0 || record_.gems < n) return false;
  record_.gems -= n;
  // n is at least 0 here, so -n cannot overflow. With gems 50 and pend 10, spending 30 leaves gems
  // 20 and pend -20.
  record_.pend = saturatingAdd(record_.pend, -n);
  save();
  return true;
}

void MetaStore::equip(std::string_view slot, std::optional<std::string_view> item) {
  if (item)
    record_.eq.insert_or_assign(std::string(slot), std::string(*item));
  else if (const auto it = record_.eq.find(std::string(slot)); it != record_.eq.end())
    record_.eq.erase(it);
  save();
}

SeasonProgress& MetaStore::season(std::string_view key) {
  // A std::map keeps its elements in place, so the reference holds while other seasons are added;
  // it ends when load replaces the record.
  return record_.seasons[std::string(key)];
}

long long MetaStore::addPoints(std::string_view key, double n) {
  SeasonProgress& progress = season(key);
  progress.pts = saturatingAdd(progress.pts, roundedPoints(n));
  save();
  return progress.pts;
}

std::vector<ClaimableReward> MetaStore::claimable(std::string_view key, const Track& track) {
  const SeasonProgress& progress = season(key);
  std::vector<ClaimableReward> out;
  for (std::size_t i = 0; i < track.size(); ++i) {
    const RewardTier& tier = track[i];
    // Tiers need not be sorted by points: an unreached one is skipped, not taken as the end of the
    // list.
    if (tier.pts > progress.pts) continue;
    const auto index = static_cast<long long>(i);
    if (!holds(progress.free, index)) out.push_back({static_cast<int>(i), false});
    if (tier.premium && !holds(progress.prem, index)) out.push_back({static_cast<int>(i), true});
  }
  return out;
}

std::optional<Reward> MetaStore::claim(std::string_view key, const Track& track, int index,
                                       bool premium) {
  SeasonProgress& progress = season(key);
  if (index < 0 || static_cast<std::size_t>(index) >= track.size()) return std::nullopt;
  const RewardTier& tier = track[static_cast<std::size_t>(index)];
  if (progress.pts < tier.pts) return std::nullopt;
  std::vector<long long>& claimed = premium ? progress.prem : progress.free;
  if (premium && !tier.premium) return std::nullopt;
  if (holds(claimed, index)) return std::nullopt;
  claimed.push_back(index);
  const Reward reward = premium ? *tier.premium : tier.free;
  give(reward);
  return reward;
}

bool MetaStore::dailyReady(TimePoint now) const {
  return record_.daily.last != dayKey(now);
}

bool MetaStore::dailyReady() const {
  return dailyReady(std::chrono::system_clock::now());
}

std::optional<Reward> MetaStore::claimDaily(TimePoint now) {
  if (!dailyReady(now)) return std::nullopt;
  constexpr auto n = static_cast<long long>(kDailyGifts.size());
  // Brings a stored step of either sign into 0 to 6: -1 gives (-1 + 7) % 7 = 6, the gift of 60
  // gems, after which the next step is 0.
  const long long step = ((record_.daily.step % n) + n) % n;
  const Reward gift = Reward::ofGems(kDailyGifts[static_cast<std::size_t>(step)]);
  record_.daily.last = dayKey(now);
  record_.daily.step = (step + 1) % n;
  record_.daily.total = saturatingAdd(record_.daily.total, 1);
  give(gift);
  return gift;
}

std::optional<Reward> MetaStore::claimDaily() {
  return claimDaily(std::chrono::system_clock::now());
}

}  // namespace pellora::meta
