#include "online/sync_wire.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "meta/json_number.h"

namespace pellora::online {

namespace {

using meta::wholeNumber;
using nlohmann::ordered_json;

constexpr auto kReplace = ordered_json::error_handler_t::replace;
// The answer goes three deep; anything nested far deeper is left out while parsing, so a
// hostile answer cannot make the reader recurse without end.
constexpr int kDeepestNesting = 16;

std::vector<long long> tierList(const ordered_json& object, const char* key) {
  std::vector<long long> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const ordered_json& entry : *it)
    if (const auto n = wholeNumber(entry)) out.push_back(*n);
  return out;
}

ordered_json seasonsJson(const meta::MetaRecord& record) {
  ordered_json seasons = ordered_json::object();
  for (const auto& [key, progress] : record.seasons) {
    seasons[key] = {{"pts", progress.pts}, {"free", progress.free}, {"prem", progress.prem}};
  }
  return seasons;
}

void appendMissing(std::vector<long long>& local, const std::vector<long long>& theirs) {
  for (long long tier : theirs)
    if (std::find(local.begin(), local.end(), tier) == local.end()) local.push_back(tier);
}

}  // namespace

std::string sig(const meta::MetaRecord& record) {
  return std::to_string(record.pend) + "|" + std::to_string(record.inv.size()) + "|" +
         seasonsJson(record).dump(-1, ' ', false, kReplace) + "|" + record.daily.last;
}

std::string syncRequestBody(std::string_view game, const meta::MetaRecord& record,
                            const SyncCall& call) {
  ordered_json body;
  body["game"] = game;
  body["delta"] = call.delta;
  body["seq"] = call.seq;
  body["inv"] = record.inv;
  body["seasons"] = seasonsJson(record);
  body["daily"] = {
      {"last", record.daily.last}, {"step", record.daily.step}, {"total", record.daily.total}};
  body["join"] = call.join;
  body["player"] = call.player;
  body["device"] = call.device;
  return body.dump(-1, ' ', false, kReplace);
}

std::optional<SyncAnswer> readSyncAnswer(std::string_view body) {
  const ordered_json::parser_callback_t shallow = [](int depth, ordered_json::parse_event_t event,
                                                     ordered_json&) {
    const bool opens = event == ordered_json::parse_event_t::object_start ||
                       event == ordered_json::parse_event_t::array_start;
    return !opens || depth < kDeepestNesting;
  };
  const ordered_json json =
      ordered_json::parse(body.begin(), body.end(), shallow, /*allow_exceptions=*/false);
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

void mergeSyncAnswer(meta::MetaRecord& record, const SyncAnswer& answer, const SyncCall& call,
                     const std::function<bool(std::string_view)>& inCatalogue) {
  // Gems gained or spent while the request was out stay pending.
  record.pend = meta::saturatingAdd(record.pend, call.delta == std::numeric_limits<long long>::min()
                                                     ? std::numeric_limits<long long>::max()
                                                     : -call.delta);
  record.gems = std::max(0LL, meta::saturatingAdd(answer.gems, record.pend));
  record.synced = true;
  record.seq = call.seq;

  for (const std::string& id : answer.inv) {
    if (std::find(record.inv.begin(), record.inv.end(), id) != record.inv.end()) continue;
    if (inCatalogue && inCatalogue(id)) record.inv.push_back(id);
  }

  for (const auto& [key, theirs] : answer.seasons) {
    meta::SeasonProgress& local = record.seasons[key];
    local.pts = std::max(local.pts, theirs.pts.value_or(0));
    appendMissing(local.free, theirs.free);
    appendMissing(local.prem, theirs.prem);
  }

  if (answer.daily && !answer.daily->last.empty() && answer.daily->last > record.daily.last) {
    record.daily.last = answer.daily->last;
    record.daily.step = answer.daily->step;
    record.daily.total = answer.daily->total;
  }
}

}  // namespace pellora::online
