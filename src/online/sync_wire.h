// The sync's wire format and its merge, apart from any network: the record's signature, the
// request body, the service's answer as read, and how that answer is merged into the record.
// SyncClient (sync_client.h) puts them together with the network and the store.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/meta_record.h"

namespace pellora::online {

// The record's signature: pend, the number of owned items, the season progress as JSON text
// and the day of the last daily gift, joined by "|". A change in any of them makes the record
// dirty for the next sync.
[[nodiscard]] std::string sig(const meta::MetaRecord& record);

// What one sync sends besides the record's own fields.
struct SyncCall {
  long long delta = 0;  // gems to add to the key's wallet on the service (may be negative)
  long long seq = 1;    // this sync's number
  bool join = false;    // taking over a typed key
  std::string player;   // the key whose things are synced, in stored form
  std::string device;   // this installation's device identifier
};

// The delta one sync can carry: `gems` held within what the service takes (wire/
// sync_limits.h). What is held back stays pending and goes with the next sync.
[[nodiscard]] long long wireDelta(long long gems);
// The number of the sync after `seq`, held within what the service takes (1 to 2^53 - 1), so
// a damaged counter still syncs and the merge puts a sound one in the record.
[[nodiscard]] long long nextSeq(long long seq);

// The request body: game, delta, seq, inv, seasons, daily, join, player, device, in that order.
// A damaged record is sent as the service can take it, and is not changed itself: season
// points and the daily total held within range, the daily step as the game reads it (mod 7),
// a daily day that is not a day key sent empty, tier indices outside the service's integers
// and repeats left out, and lists and maps cut at the service's lengths.
[[nodiscard]] std::string syncRequestBody(std::string_view game, const meta::MetaRecord& record,
                                          const SyncCall& call);

// One season's progress as the service sent it; each part may be missing.
struct SeasonAnswer {
  std::optional<long long> pts;
  std::vector<long long> free;
  std::vector<long long> prem;
  bool operator==(const SeasonAnswer&) const = default;
};

struct DailyAnswer {
  std::string last;
  long long step = 0;
  long long total = 0;
  bool operator==(const DailyAnswer&) const = default;
};

// The fields of a success body that the client reads.
struct SyncAnswer {
  long long gems = 0;
  std::vector<std::string> inv;  // text entries only, in the service's order
  std::map<std::string, SeasonAnswer> seasons;
  std::optional<DailyAnswer> daily;
  bool operator==(const SyncAnswer&) const = default;
};

// The answer in a success body; none when the body is not a JSON object, its `gems` is not a
// number or its `inv` is not a list (the merge needs both). Parts of `seasons` and `daily` of
// the wrong type are left out; a fractional number is taken rounded down.
[[nodiscard]] std::optional<SyncAnswer> readSyncAnswer(std::string_view body);

// Merges a successful answer into the record, in this order: pend −= delta; gems = max(0,
// answer gems + pend); synced, seq; the answer's items this game's catalogue knows
// (`inCatalogue`) that the record lacks; season points as the maximum and claimed tiers as a
// union; the answer's daily gift when its day is later than the record's.
void mergeSyncAnswer(meta::MetaRecord& record, const SyncAnswer& answer, const SyncCall& call,
                     const std::function<bool(std::string_view)>& inCatalogue);

}  // namespace pellora::online
