/*
 * Applies one sync to an account held in memory. seqStep first reads the sync number against the
 * device's mark and its last sync; applySync then moves the wallet, records the new mark and
 * merges items, seasons and the daily gift. The merges only add or raise, or take a later day, so
 * repeating them is harmless; the wallet alone depends on the step.
 */
#include "sync_rules.h"

#include <algorithm>

namespace pellora::service {

namespace {

bool isLowerOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::int64_t clampWallet(std::int64_t gems) {
  return std::clamp<std::int64_t>(gems, 0, kMaxGems);
}

// Moves the wallet from `base` by `delta` (kept within 0 .. kMaxGems) and returns the change
// actually made relative to `base`.
std::int64_t moveWallet(Account& account, std::int64_t base, std::int64_t delta) {
  // With base 100 and delta -150 the wallet stops at 0 and the result is -100, not -150, so a
  // replay later takes back exactly what was moved.
  account.gems = clampWallet(base + delta);
  return account.gems - base;
}

void addTiers(std::vector<int>& claimed, const std::vector<int>& more) {
  for (int tier : more) {
    if (tier < 0 || tier >= kTierCount) continue;
    if (std::find(claimed.begin(), claimed.end(), tier) == claimed.end()) claimed.push_back(tier);
  }
}

void mergeItems(Account& account, const std::vector<std::string>& items) {
  for (const auto& id : items) {
    if (account.inv.size() >= kMaxItems) return;
    if (!looksLikeItemId(id)) continue;
    if (std::find(account.inv.begin(), account.inv.end(), id) == account.inv.end()) {
      account.inv.push_back(id);
    }
  }
}

void mergeSeasons(Account& account, const std::map<std::string, SeasonProgress>& seasons) {
  for (const auto& [key, theirs] : seasons) {
    if (!looksLikeSeasonKey(key)) continue;
    auto found = account.seasons.find(key);
    if (found == account.seasons.end()) {
      // At the cap only new keys are passed over; the loop goes on because later keys may be
      // seasons the account already has.
      if (account.seasons.size() >= kMaxSeasons) continue;
      found = account.seasons.emplace(key, SeasonProgress{}).first;
    }
    SeasonProgress& ours = found->second;
    ours.pts = std::clamp<std::int64_t>(std::max(ours.pts, theirs.pts), 0, kMaxPoints);
    addTiers(ours.free, theirs.free);
    addTiers(ours.prem, theirs.prem);
  }
}

void mergeDaily(Account& account, const DailyGift& theirs) {
  // Day keys order as text; the later claim carries the cycle.
  if (theirs.last.empty() || theirs.last <= account.daily.last) return;
  // Replaced whole, so step and total stay with their day. For an equal day the account's own
  // values stay.
  account.daily = theirs;
}

}  // namespace

SeqStep seqStep(const DeviceMark& mark, const LastSync& last, const std::string& keyHash,
                const SyncCall& call) {
  if (call.join) {
    // Every take-over is number 1: only the very same take-over, sent again, is a replay.
    const bool again =
        last.join && last.keyHash == keyHash && last.seq == call.seq && mark.seq == call.seq;
    return again ? SeqStep::replay : SeqStep::fresh;
  }
  if (call.seq == mark.seq) return SeqStep::replay;
  return call.seq > mark.seq ? SeqStep::fresh : SeqStep::renumbered;
}

SeqStep applySync(Account& account, DeviceMark& mark, LastSync& last, const std::string& keyHash,
                  const SyncCall& call) {
  // Has to be decided before `mark` and `last` are overwritten below.
  const SeqStep step = seqStep(mark, last, keyHash, call);
  // Example: +50 took the wallet from 100 to 150. The same number comes again with +70, so the
  // base is 150 - 50 = 100, the wallet becomes 170 and the mark holds 70.
  if (step == SeqStep::replay) {
    // Take back what the earlier copy of this sync changed, then apply this one instead.
    mark.applied = moveWallet(account, account.gems - mark.applied, call.delta);
  } else {
    mark.applied = moveWallet(account, account.gems, call.delta);
  }
  mark.seq = call.seq;
  last = {keyHash, call.seq, call.join};
  mergeItems(account, call.inv);
  mergeSeasons(account, call.seasons);
  if (call.daily) mergeDaily(account, *call.daily);
  return step;
}

bool looksLikeItemId(const std::string& id) {
  if (id.size() < 2 || id.size() > 48) return false;
  if (id.front() == '-' || id.back() == '-') return false;
  // Starts as a character that is not a dash, so the first one has no neighbour to clash with.
  char previous = ' ';
  for (char c : id) {
    if (c == '-' ? previous == '-' : !isLowerOrDigit(c)) return false;
    previous = c;
  }
  return true;
}

bool looksLikeSeasonKey(const std::string& key) {
  // "{id}-{year}": the id is 2 to 24 characters of a-z, 0-9 and "-".
  if (key.size() < 2 + 5 || key.size() > 24 + 5) return false;
  // The last five characters are the dash and the year: in "spring-2025", 11 long, the dash is at
  // 6.
  const std::size_t dash = key.size() - 5;
  if (key[dash] != '-') return false;
  for (std::size_t i = dash + 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return false;
  }
  for (std::size_t i = 0; i < dash; ++i) {
    if (!isLowerOrDigit(key[i]) && key[i] != '-') return false;
  }
  return true;
}

}  // namespace pellora::service
