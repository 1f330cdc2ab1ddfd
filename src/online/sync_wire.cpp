/*
 * Turns a meta record into the body of a sync request and folds the service's answer back into
 * that record, with no network involved. On the way out, the wire helpers hold counts, lists and
 * maps within the service's limits and leave the record itself as it is. On the way back, the body
 * is first read into plain structs, with no result when the wallet or the item list is unusable,
 * and the merge then works on those. The merge needs the same call that was sent, because it takes
 * that call's delta off pend and stores its seq.
 */
#include "online/sync_wire.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "meta/json_number.h"
#include "wire/sync_limits.h"

namespace pellora::online {

namespace {

using meta::wholeNumber;
using nlohmann::ordered_json;

// By default dump throws on text that is not valid UTF-8. With this handler the bad bytes become
// U+FFFD, so a damaged string still yields a signature and a body.
constexpr auto kReplace = ordered_json::error_handler_t::replace;
// The answer goes three deep; anything nested far deeper is left out while parsing, so a
// hostile answer cannot make the reader recurse without end.
constexpr int kDeepestNesting = 16;

// A missing key or a value that is not a list gives an empty list, which adds nothing in the
// merge.
std::vector<long long> tierList(const ordered_json& object, const char* key) {
  std::vector<long long> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const ordered_json& entry : *it)
    if (const auto n = wholeNumber(entry)) out.push_back(*n);
  return out;
}

// Takes the progress as stored, without the wire limits, so the signature also moves for a change
// that the limits would hide from the request.
ordered_json seasonsJson(const meta::MetaRecord& record) {
  ordered_json seasons = ordered_json::object();
  for (const auto& [key, progress] : record.seasons) {
    seasons[key] = {{"pts", progress.pts}, {"free", progress.free}, {"prem", progress.prem}};
  }
  return seasons;
}

// Claimed tiers as the service takes them: its integers, each once, at most its count.
std::vector<long long> wireTiers(const std::vector<long long>& tiers) {
  std::vector<long long> out;
  for (long long tier : tiers) {
    // The limit counts what has been kept, so repeats and unfit tiers use up no room: 3, 3, 7 goes
    // out as 3, 7.
    if (out.size() == wire::kMaxSyncTiers) break;
    const bool fits = tier >= std::numeric_limits<std::int32_t>::min() &&
                      tier <= std::numeric_limits<std::int32_t>::max();
    if (fits && std::find(out.begin(), out.end(), tier) == out.end()) out.push_back(tier);
  }
  return out;
}

long long wireCount(long long n) {
  return std::clamp<long long>(n, 0, wire::kMaxSyncCount);
}

// "" or YYYY-MM-DD in digits, the shape of a day key.
bool dayKeyShaped(std::string_view text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The year a season key ends with ("winter-2026"); 0 when it ends otherwise.
int keyYear(std::string_view key) {
  if (key.size() < 4) return 0;
  int year = 0;
  for (char c : key.substr(key.size() - 4)) {
    if (c < '0' || c > '9') return 0;
    year = year * 10 + (c - '0');
  }
  return year;
}

ordered_json wireSeasons(const meta::MetaRecord& record) {
  // More seasons than the service takes: the latest years go, as the season being played is
  // among them.
  std::vector<std::string_view> sent;
  // The views point into the record's own keys, so the record must stay unchanged while they are
  // in use. It also means the lookup below always finds its entry.
  for (const auto& entry : record.seasons)
    sent.push_back(entry.first);
  if (sent.size() > wire::kMaxSyncSeasons) {
    // Keys without a year count as 0 and are cut first. The stable sort keeps seasons of the same
    // year in the record's order.
    std::stable_sort(sent.begin(), sent.end(), [](std::string_view a, std::string_view b) {
      return keyYear(a) > keyYear(b);
    });
    sent.resize(wire::kMaxSyncSeasons);
    // The order by year served only the cut; what remains goes out ordered by key.
    std::sort(sent.begin(), sent.end());
  }
  ordered_json seasons = ordered_json::object();
  for (std::string_view key : sent) {
    const meta::SeasonProgress& progress = record.seasons.find(std::string(key))->second;
    seasons[std::string(key)] = {{"pts", wireCount(progress.pts)},
                                 {"free", wireTiers(progress.free)},
                                 {"prem", wireTiers(progress.prem)}};
  }
  return seasons;
}

ordered_json wireDaily(const meta::DailyState& daily) {
  constexpr long long days = wire::kDailyGiftDays;
  // A C++ remainder takes the sign of the dividend, hence the second addition and remainder: with
  // seven days, step -1 becomes 6 and step 9 becomes 2.
  return {{"last", dayKeyShaped(daily.last) ? daily.last : std::string()},
          {"step", ((daily.step % days) + days) % days},
          {"total", wireCount(daily.total)}};
}

// Each tier is looked up in the growing list, so one repeated in `theirs` is still added once, and
// the local order is kept.
void appendMissing(std::vector<long long>& local, const std::vector<long long>& theirs) {
  for (long long tier : theirs)
    if (std::find(local.begin(), local.end(), tier) == local.end()) local.push_back(tier);
}

}  // namespace

std::string sig(const meta::MetaRecord& record) {
  return std::to_string(record.pend) + "|" + std::to_string(record.inv.size()) + "|" +
         seasonsJson(record).dump(-1, ' ', false, kReplace) + "|" + record.daily.last;
}

long long wireDelta(long long gems) {
  return std::clamp<long long>(gems, -wire::kMaxSyncDelta, wire::kMaxSyncDelta);
}

long long nextSeq(long long seq) {
  // Saturating first keeps the largest long long from overflowing: it ends at the upper limit,
  // while -5 becomes 1.
  return std::clamp<long long>(meta::saturatingAdd(seq, 1), 1, wire::kMaxSyncSeq);
}

std::string syncRequestBody(std::string_view game, const meta::MetaRecord& record,
                            const SyncCall& call) {
  // ordered_json writes fields in the order they are first assigned, so moving these lines changes
  // the body.
  ordered_json body;
  body["game"] = game;
  body["delta"] = wireDelta(call.delta);
  body["seq"] = std::clamp<long long>(call.seq, 1, wire::kMaxSyncSeq);
  const std::size_t items = std::min(record.inv.size(), wire::kMaxSyncItems);
  body["inv"] = std::vector<std::string>(record.inv.begin(),
                                         record.inv.begin() + static_cast<std::ptrdiff_t>(items));
  body["seasons"] = wireSeasons(record);
  body["daily"] = wireDaily(record.daily);
  body["join"] = call.join;
  body["player"] = call.player;
  body["device"] = call.device;
  return body.dump(-1, ' ', false, kReplace);
}

std::optional<SyncAnswer> readSyncAnswer(std::string_view body) {
  const ordered_json::parser_callback_t shallow = [](int depth, ordered_json::parse_event_t event,
                                                     ordered_json&) {
    // The root opens at depth 0, so levels 0 to 15 are kept. Returning false for an opening event
    // drops that container with its contents.
    const bool opens = event == ordered_json::parse_event_t::object_start ||
                       event == ordered_json::parse_event_t::array_start;
    return !opens || depth < kDeepestNesting;
  };
  const ordered_json json =
      ordered_json::parse(body.begin(), body.end(), shallow, /*allow_exceptions=*/false);
  // With exceptions off, malformed text gives a discarded value, which is no object and so ends
  // here too.
  if (!json.is_object()) return std::nullopt;
  const auto gems = json.find("gems");
  const auto inv = json.find("inv");
  if (gems == json.end() || inv == json.end() || !inv->is_array()) return std::nullopt;
  const std::optional<long long> wallet = wholeNumber(*gems);
  if (!wallet) return std::nullopt;

  SyncAnswer answer;
  answer.gems = *wallet;
  for (const ordered_json& id : *inv)
    if (id.is_string()) answer.inv.push_back(id.get<std::string>());
  if (const auto seasons = json.find("seasons"); seasons != json.end() && seasons->is_object()) {
    for (const auto& [key, entry] : seasons->items()) {
      if (!entry.is_object()) continue;
      SeasonAnswer season;
      if (const auto pts = entry.find("pts"); pts != entry.end()) season.pts = wholeNumber(*pts);
      season.free = tierList(entry, "free");
      season.prem = tierList(entry, "prem");
      answer.seasons[key] = std::move(season);
    }
  }
  if (const auto daily = json.find("daily"); daily != json.end() && daily->is_object()) {
    DailyAnswer gift;
    // Without a text day `last` stays empty, and the merge then passes over the whole gift,
    // whatever its step and total.
    if (const auto last = daily->find("last"); last != daily->end() && last->is_string())
      gift.last = last->get<std::string>();
    if (const auto step = daily->find("step"); step != daily->end())
      gift.step = wholeNumber(*step).value_or(0);
    if (const auto total = daily->find("total"); total != daily->end())
      gift.total = wholeNumber(*total).value_or(0);
    answer.daily = std::move(gift);
  }
  return answer;
}

// pend is reduced first because gems are computed from what remains. If 50 pending gems were sent
// and 20 more earned meanwhile, pend goes from 70 to 20, and an answer of 500 gives 520 gems. The
// lowest long long cannot be negated, so the highest stands in for the result.
void mergeSyncAnswer(meta::MetaRecord& record, const SyncAnswer& answer, const SyncCall& call,
                     const std::function<bool(std::string_view)>& inCatalogue) {
  // Gems gained or spent while the request was out stay pending.
  record.pend = meta::saturatingAdd(record.pend, call.delta == std::numeric_limits<long long>::min()
                                                     ? std::numeric_limits<long long>::max()
                                                     : -call.delta);
  // Only the balance stops at 0: an answer of 100 with pend at -150 gives 0 gems, and the -150
  // stays pending.
  record.gems = std::max(0LL, meta::saturatingAdd(answer.gems, record.pend));
  record.synced = true;
  record.seq = call.seq;

  for (const std::string& id : answer.inv) {
    if (std::find(record.inv.begin(), record.inv.end(), id) != record.inv.end()) continue;
    // Without a catalogue check no item is taken over.
    if (inCatalogue && inCatalogue(id)) record.inv.push_back(id);
  }

  for (const auto& [key, theirs] : answer.seasons) {
    meta::SeasonProgress& local = record.seasons[key];
    local.pts = std::max(local.pts, theirs.pts.value_or(0));
    appendMissing(local.free, theirs.free);
    appendMissing(local.prem, theirs.prem);
  }

  // Days written YYYY-MM-DD sort as text in date order, and an empty local day sorts before them.
  // On the same day the local step and total stay.
  if (answer.daily && !answer.daily->last.empty() && answer.daily->last > record.daily.last) {
    record.daily.last = answer.daily->last;
    record.daily.step = answer.daily->step;
    record.daily.total = answer.daily->total;
  }
}

}  // namespace pellora::online
