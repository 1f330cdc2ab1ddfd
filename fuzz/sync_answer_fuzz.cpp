// The web service's answer to a sync: reading never crashes, and merging whatever was read
// keeps the record sound: the wallet never below 0, each item once, the daily gift never
// going back to an earlier day, and the merged record reads back as itself once stored.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "meta/meta_record.h"
#include "online/sync_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<online::SyncAnswer> answer = online::readSyncAnswer(text);
  if (!answer) return 0;

  meta::MetaRecord record;
  record.gems = 40;
  record.pend = 12;
  record.synced = true;
  record.seq = 3;
  record.inv = {"winter-board"};
  record.seasons["winter-2026"].pts = 20;
  record.seasons["winter-2026"].free = {0};
  record.daily = {"2026-12-14", 2, 9, {}};
  const std::string lastDay = record.daily.last;

  const online::SyncCall call{12, 4, false, "bk_0123456789abcdefghjk", "abcdefabcdef"};
  // Items whose id has an even length stand for this game's catalogue.
  online::mergeSyncAnswer(record, *answer, call,
                          [](std::string_view id) { return id.size() % 2 == 0; });

  if (record.gems < 0) std::abort();
  if (std::set<std::string>(record.inv.begin(), record.inv.end()).size() != record.inv.size())
    std::abort();
  if (record.daily.last < lastDay) std::abort();
  if (record.seasons["winter-2026"].pts < 20) std::abort();
  if (meta::readMetaRecord(meta::writeMetaRecord(record)) != record) std::abort();
  return 0;
}
