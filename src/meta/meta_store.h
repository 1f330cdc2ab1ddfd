// MetaStore: the meta record of one game, kept in the key-value store under
// "brenvo.bm.{game}". Every operation that changes the record saves it at once; a failed
// write is ignored and the record in memory stays. The store knows items and seasons by id
// only; the track to claim from is handed in by the caller.
//
// A record the key-value store could not read (a file held by another program, an I/O error)
// is not known to be absent: the player's gems and items may still be there. Play goes on
// from the defaults in memory, and nothing is saved over the stored record in that run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/calendar.h"
#include "meta/meta_record.h"
#include "meta/reward.h"
#include "meta/track.h"

namespace pellora {
class KeyValueStore;
}

namespace pellora::meta {

// The daily gifts, day 1 to day 7, in gems.
inline constexpr std::array<long long, 7> kDailyGifts{10, 15, 20, 25, 30, 40, 60};

// One reward that can be claimed now: tier index and column.
struct ClaimableReward {
  int i = 0;
  bool premium = false;
  bool operator==(const ClaimableReward&) const = default;
};

class MetaStore {
 public:
  // The store of game `game` ("pellora"); loads its record at once. `store` outlives it.
  MetaStore(KeyValueStore& store, std::string_view game);
  MetaStore(const MetaStore&) = delete;
  MetaStore& operator=(const MetaStore&) = delete;

  [[nodiscard]] const std::string& storageKey() const { return key_; }

  // The record. The hub (fx) and the sync write to it directly and then call save.
  [[nodiscard]] MetaRecord& s() { return record_; }
  [[nodiscard]] const MetaRecord& s() const { return record_; }

  // Reads the stored record again (defaults when unreadable), replacing the one in memory.
  const MetaRecord& load();
  // Writes the record under the storage key; false when the write failed, and when the last
  // load could not read the store (the stored record is then left as it is).
  bool save();
  // Whether the last load could not read the store, so saving is held back.
  [[nodiscard]] bool readFailed() const { return readFailed_; }

  // Whether `inv` holds the item.
  [[nodiscard]] bool owns(std::string_view item) const;
  // Gems: gems and pend grow by n (held at the range's end; a negative n changes nothing).
  // An item: added to inv unless owned. Saves either way.
  void give(const Reward& reward);
  // Takes n gems (n ≥ 0) when the wallet holds them: gems and pend shrink by n, saves, true.
  // Otherwise false and nothing changes.
  bool spend(long long n);
  // Puts the item in use in the slot, or takes the slot's entry away when none; saves.
  // Ownership is not checked and fx is not touched.
  void equip(std::string_view slot, std::optional<std::string_view> item);

  // The progress of a season key, created empty when missing (written with the next save).
  SeasonProgress& season(std::string_view key);
  // Adds max(0, round(n)) points (halves up) to the season, saves, returns the new total.
  long long addPoints(std::string_view key, double n);
  // The track's rewards that can be claimed now, tiers in order, free before premium.
  [[nodiscard]] std::vector<ClaimableReward> claimable(std::string_view key, const Track& track);
  // Claims one reward of a reached tier not claimed yet, gives it (saving) and returns it;
  // none when there is no such tier or reward, it is not reached or already claimed.
  std::optional<Reward> claim(std::string_view key, const Track& track, int index, bool premium);

  // Whether no daily gift was claimed on the local day of `now`.
  [[nodiscard]] bool dailyReady(TimePoint now) const;
  [[nodiscard]] bool dailyReady() const;
  // Claims the day's gift (the table's entry at step mod 7): records the day, advances the
  // step, counts it, gives it (saving) and returns it; none when already claimed that day.
  std::optional<Reward> claimDaily(TimePoint now);
  std::optional<Reward> claimDaily();

 private:
  KeyValueStore& store_;
  std::string key_;
  MetaRecord record_;
  bool readFailed_ = false;
};

}  // namespace pellora::meta
