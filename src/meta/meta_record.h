// MetaRecord: everything the meta layer remembers for one game (wallet, items, looks in use,
// daily gift cycle, season progress, sync counters), and its JSON form in the store.
//
// Reading is forgiving: the record comes from older versions, other games of the maker and
// the sync. A text that is not a JSON object of `v` 1 gives the default record. A known field
// of the wrong type (gems as text, inv holding numbers, a season entry that is not an object,
// pts negative) counts as absent and is written back in its proper form; fields this game
// does not know are carried along and written back unchanged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellora::meta {

// Fields of a stored object that this game does not know: name and JSON text, in read order.
using UnknownFields = std::vector<std::pair<std::string, std::string>>;

struct DailyState {
  std::string last;     // day key of the last claimed gift; empty when never claimed
  long long step = 0;   // index of the next gift in the daily table (taken mod 7)
  long long total = 0;  // gifts ever claimed
  UnknownFields other;
  bool operator==(const DailyState&) const = default;
};

struct SeasonProgress {
  long long pts = 0;            // season points, at least 0
  std::vector<long long> free;  // tier indices whose free reward was claimed, in claim order
  std::vector<long long> prem;  // tier indices whose premium reward was claimed
  UnknownFields other;
  bool operator==(const SeasonProgress&) const = default;
};

struct MetaRecord {
  long long gems = 0;                     // never made negative by the store
  std::vector<std::string> inv;           // owned item ids, each once, in the order obtained
  std::map<std::string, std::string> eq;  // slot ("board", "sparkle", "fx") to item id in use
  std::string fx = "auto";                // "auto", "off" or an effect item's id
  DailyState daily;
  std::map<std::string, SeasonProgress> seasons;  // by season key, e.g. "winter-2026"
  long long pend = 0;   // gems gained minus spent since the last sync; may be negative
  bool synced = false;  // a sync has succeeded for this record
  long long seq = 0;    // number of the last successful sync
  UnknownFields other;  // stored fields this game does not know
  bool operator==(const MetaRecord&) const = default;
};

// The record in a stored JSON text: defaults overlaid with the stored fields; the default
// record when the text is not JSON, not an object or not of `v` 1.
[[nodiscard]] MetaRecord readMetaRecord(std::string_view jsonText);

// The record as a JSON object text: v, gems, inv, eq, fx, daily, seasons, pend, synced, seq,
// then the unknown fields.
[[nodiscard]] std::string writeMetaRecord(const MetaRecord& record);

// a + b, held at the ends of the range instead of overflowing.
[[nodiscard]] long long saturatingAdd(long long a, long long b);

}  // namespace pellora::meta
