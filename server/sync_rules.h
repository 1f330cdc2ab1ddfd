// Accounts of the web service and what one sync does to them. Pure: no storage, no network.
//
// Gems arrive as deltas. Each device numbers its syncs (`seq`); the account remembers, per
// device, the last number and what its delta changed in the wallet, and the service remembers
// each device's most recent sync whatever its key. The game sends one sync at a time and
// never sends one again by itself; what it does send again after a lost answer is the same
// number with its pending gems. So:
//   - the device's last number on this key again is a replay: its delta replaces the one
//     applied before, so only the difference counts and no lost answer counts gems twice;
//   - a higher number is a new sync;
//   - a lower number is a new sync too: the game's record was reset and numbers afresh;
//   - a take-over always sends 1, so it is a replay only when the device's most recent sync
//     was that same take-over of that same key; otherwise it is new (taking a key back).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellora::service {

inline constexpr std::size_t kMaxItems = 512;    // owned items kept per account
inline constexpr std::size_t kMaxSeasons = 256;  // season entries kept per account
inline constexpr int kTierCount = 10;            // tiers of a season's reward track
inline constexpr std::int64_t kMaxDelta = 1'000'000'000;
inline constexpr std::int64_t kMaxGems = 1'000'000'000'000'000;  // far above any real wallet
inline constexpr std::int64_t kMaxPoints = 1'000'000'000;
inline constexpr std::int64_t kMaxSeq =
    9'007'199'254'740'991;  // 2^53 - 1, exact in any JSON reader
inline constexpr int kDailySteps = 7;

struct SeasonProgress {
  std::int64_t pts = 0;
  std::vector<int> free;  // claimed tier indices, 0 .. kTierCount - 1, each once, in claim order
  std::vector<int> prem;
  bool operator==(const SeasonProgress&) const = default;
};

struct DailyGift {
  std::string last;  // day key of the last claim, "" when never claimed
  std::int64_t step = 0;
  std::int64_t total = 0;
  bool operator==(const DailyGift&) const = default;
};

// One key's things in one game.
struct Account {
  std::int64_t gems = 0;  // never below 0
  std::vector<std::string> inv;
  std::map<std::string, SeasonProgress> seasons;
  DailyGift daily;
  bool operator==(const Account&) const = default;
};

// What the account remembers of one device: its last sync number (0: none yet) and the
// change that sync made to the wallet.
struct DeviceMark {
  std::int64_t seq = 0;
  std::int64_t applied = 0;
  bool operator==(const DeviceMark&) const = default;
};

// A checked sync request, without the player key (which the service only keeps hashed).
struct SyncCall {
  std::string game;
  std::int64_t delta = 0;
  std::int64_t seq = 1;
  std::vector<std::string> inv;
  std::map<std::string, SeasonProgress> seasons;
  std::optional<DailyGift> daily;
  bool join = false;
  std::string device;
};

// A device's most recent sync in one game, whatever the key.
struct LastSync {
  std::string keyHash;  // "" before the device's first sync
  std::int64_t seq = 0;
  bool join = false;
  bool operator==(const LastSync&) const = default;
};

enum class SeqStep {
  fresh,       // a new number (or a new take-over): apply the delta
  replay,      // the device's last sync again: its delta replaces the one applied before
  renumbered,  // below the device's mark: a reset record numbering afresh, applied as new
};

// How the account of `keyHash` treats `call`, given the device's mark on that key and its most
// recent sync on any key.
[[nodiscard]] SeqStep seqStep(const DeviceMark& mark, const LastSync& last,
                              const std::string& keyHash, const SyncCall& call);

// Applies `call` to the account of `keyHash`, the device's mark on it and its most recent
// sync: the wallet delta (exactly once, never below 0), then the union of items, the season
// merge (points as the maximum, claimed tiers as a union) and the daily gift with the later
// `last`. Returns how the number was read.
SeqStep applySync(Account& account, DeviceMark& mark, LastSync& last, const std::string& keyHash,
                  const SyncCall& call);

// Whether `id` looks like a cosmetic item identifier: lower-case words of letters and digits
// joined by single dashes, 2 to 48 characters.
[[nodiscard]] bool looksLikeItemId(const std::string& id);

// Whether `key` looks like a season key: a season identifier, "-", a four-digit year.
[[nodiscard]] bool looksLikeSeasonKey(const std::string& key);

}  // namespace pellora::service
