/*
 * Turns the text of a sync request into a checked SyncBody, and accounts back into JSON text. The
 * text is parsed once, then readBody takes the fields in a fixed order and hands nested values to
 * the smaller readers. They share one Check, so a false return travels straight up to readSyncBody
 * with the first reason still in it. The season and daily readers also serve stored JSON, where a
 * refusal gives an empty value instead of a reason.
 */
#include "sync_body.h"

#include <limits>

#include "wire/player_key_form.h"

namespace pellora::service {

namespace {

using Json = nlohmann::json;

// A JSON integer within [low, high]; floats, texts and booleans are not integers.
std::optional<std::int64_t> integerIn(const Json& value, std::int64_t low, std::int64_t high) {
  // The parser stores 5 as unsigned and -5 as signed, and is_number_integer is true for both, so
  // the unsigned case has to be tested first.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    // Checked before the cast: 9223372036854775808 (2^63) would turn negative as a signed number
    // and could then pass a range that allows negatives.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return {};
    const auto s = static_cast<std::int64_t>(n);
    if (s < low || s > high) return {};
    return s;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < low || n > high) return {};
    return n;
  }
  return {};
}

bool isShortName(const std::string& text) {
  if (text.empty() || text.size() > 32) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

bool isDeviceId(const std::string& text) {
  if (text.size() != 12) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// "" or YYYY-MM-DD written with digits.
bool isDayKeyShape(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Positions 4 and 7 are the dashes tested above. Only the shape counts, so "2024-99-99" passes;
  // the merge compares keys as text and never needs a real date.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Collects the refusal reason; the first one wins.
struct Check {
  std::string error;
  // Returns false so that a reader can record the reason and give up in one statement.
  bool fail(std::string reason) {
    if (error.empty()) error = std::move(reason);
    return false;
  }
};

bool readTiers(const Json& value, std::vector<int>& out, Check& check) {
  if (!value.is_array()) return check.fail("tier lists must be lists of integers");
  // Counts raw entries, repeats included, before any of them is looked at.
  if (value.size() > 64) return check.fail("too many claimed tiers");
  for (const auto& tier : value) {
    // Any int is let through, so 99 or -1 does not refuse the body; addTiers drops tiers outside
    // the track when the sync is merged.
    const auto n =
        integerIn(tier, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) return check.fail("tier lists must be lists of integers");
    out.push_back(static_cast<int>(*n));
  }
  return true;
}

bool readSeasons(const Json& value, std::map<std::string, SeasonProgress>& out, Check& check) {
  if (!value.is_object()) return check.fail("seasons must be an object");
  if (value.size() > kMaxSeasons) return check.fail("too many seasons");
  for (const auto& [key, entry] : value.items()) {
    if (!entry.is_object()) return check.fail("a season entry must be an object");
    // A field that is absent keeps its default, so an empty object is a valid entry with 0 points
    // and no claimed tiers.
    SeasonProgress progress;
    if (const auto pts = entry.find("pts"); pts != entry.end()) {
      const auto n = integerIn(*pts, 0, kMaxPoints);
      if (!n) return check.fail("pts must be an integer from 0");
      progress.pts = *n;
    }
    if (const auto free = entry.find("free"); free != entry.end()) {
      if (!readTiers(*free, progress.free, check)) return false;
    }
    if (const auto prem = entry.find("prem"); prem != entry.end()) {
      if (!readTiers(*prem, progress.prem, check)) return false;
    }
    out.emplace(key, std::move(progress));
  }
  return true;
}

// Fills `out` as it goes: when `step` is refused, `last` may already be set. Callers must drop
// `out` on false, as readBody and dailyFromJson do.
bool readDaily(const Json& value, DailyGift& out, Check& check) {
  if (!value.is_object()) return check.fail("daily must be an object");
  if (const auto last = value.find("last"); last != value.end()) {
    if (!last->is_string() || !isDayKeyShape(last->get_ref<const std::string&>())) {
      return check.fail("daily.last must be a day key");
    }
    out.last = last->get<std::string>();
  }
  if (const auto step = value.find("step"); step != value.end()) {
    const auto n = integerIn(*step, 0, kDailySteps - 1);
    if (!n) return check.fail("daily.step must be an integer from 0 to 6");
    out.step = *n;
  }
  if (const auto total = value.find("total"); total != value.end()) {
    const auto n = integerIn(*total, 0, kMaxPoints);
    if (!n) return check.fail("daily.total must be an integer from 0");
    out.total = *n;
  }
  return true;
}

bool readItems(const Json& value, std::vector<std::string>& out, Check& check) {
  if (!value.is_array()) return check.fail("inv must be a list of texts");
  // Allows 4 * 512 = 2048 entries, more than an account keeps, since repeats and ids of the wrong
  // shape fall away only in mergeItems.
  if (value.size() > 4 * kMaxItems) return check.fail("too many items");
  for (const auto& item : value) {
    if (!item.is_string()) return check.fail("inv must be a list of texts");
    out.push_back(item.get<std::string>());
  }
  return true;
}

// Null means the field is absent. A field holding JSON null gives a pointer to that value, so
// "inv": null is refused while leaving `inv` out is fine. The pointer lives as long as `object`.
const Json* field(const Json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// Stops at the first bad field, leaving `body` partly filled; readSyncBody returns it only on
// true.
bool readBody(const Json& json, SyncBody& body, Check& check) {
  if (!json.is_object()) return check.fail("the body must be a JSON object");
  SyncCall& call = body.call;

  const Json* game = field(json, "game");
  if (game == nullptr || !game->is_string() || !isShortName(game->get<std::string>())) {
    return check.fail("game must be a game identifier");
  }
  call.game = game->get<std::string>();

  const Json* player = field(json, "player");
  if (player == nullptr || !player->is_string() ||
      !isStoredPlayerKey(player->get_ref<const std::string&>())) {
    return check.fail("player must be a player key");
  }
  body.player = player->get<std::string>();

  const Json* device = field(json, "device");
  if (device == nullptr || !device->is_string() || !isDeviceId(device->get<std::string>())) {
    return check.fail("device must be a device identifier");
  }
  call.device = device->get<std::string>();

  const Json* delta = field(json, "delta");
  // A missing delta and one out of range both end as nullopt and share one refusal. Zero is
  // allowed, for a sync that only merges.
  const auto deltaValue = delta ? integerIn(*delta, -kMaxDelta, kMaxDelta) : std::nullopt;
  if (!deltaValue) return check.fail("delta must be an integer");
  call.delta = *deltaValue;

  const Json* seq = field(json, "seq");
  // Starts at 1 because a DeviceMark with seq 0 stands for a device that has not synced yet.
  const auto seqValue = seq ? integerIn(*seq, 1, kMaxSeq) : std::nullopt;
  if (!seqValue) return check.fail("seq must be an integer from 1");
  call.seq = *seqValue;

  if (const Json* join = field(json, "join")) {
    if (!join->is_boolean()) return check.fail("join must be true or false");
    call.join = join->get<bool>();
  }
  if (const Json* inv = field(json, "inv")) {
    if (!readItems(*inv, call.inv, check)) return false;
  }
  if (const Json* seasons = field(json, "seasons")) {
    if (!readSeasons(*seasons, call.seasons, check)) return false;
  }
  if (const Json* daily = field(json, "daily")) {
    // Read into a local first, so `call.daily` is set only from a gift that passed whole.
    DailyGift gift;
    if (!readDaily(*daily, gift, check)) return false;
    call.daily = gift;
  }
  return true;
}

}  // namespace

SyncBodyResult readSyncBody(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is tested before anything
  // reads it.
  const auto json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return {std::nullopt, "the body is not JSON"};
  SyncBody body;
  Check check;
  if (!readBody(json, body, check)) return {std::nullopt, check.error};
  return {std::move(body), {}};
}

// The ordered type keeps fields as inserted, and the map walks its keys sorted, so equal seasons
// always give the same text.
nlohmann::ordered_json seasonsJson(const std::map<std::string, SeasonProgress>& seasons) {
  auto out = nlohmann::ordered_json::object();
  for (const auto& [key, progress] : seasons) {
    out[key] = {{"pts", progress.pts}, {"free", progress.free}, {"prem", progress.prem}};
  }
  return out;
}

nlohmann::ordered_json dailyJson(const DailyGift& daily) {
  return {{"last", daily.last}, {"step", daily.step}, {"total", daily.total}};
}

std::map<std::string, SeasonProgress> seasonsFromJson(const Json& value) {
  std::map<std::string, SeasonProgress> out;
  Check ignored;
  // One refused entry empties the whole map, because readSeasons stops there and would leave only
  // the entries before it.
  if (!readSeasons(value, out, ignored)) out.clear();
  return out;
}

DailyGift dailyFromJson(const Json& value) {
  DailyGift daily;
  Check ignored;
  // Returns a new gift rather than `daily`, which may be half filled by then.
  if (!readDaily(value, daily, ignored)) return {};
  return daily;
}

std::string syncAnswer(const Account& account) {
  nlohmann::ordered_json answer;
  answer["gems"] = account.gems;
  answer["inv"] = account.inv;
  answer["seasons"] = seasonsJson(account.seasons);
  answer["daily"] = dailyJson(account.daily);
  return answer.dump();
}

std::string errorBody(std::string_view reason) {
  return nlohmann::ordered_json{{"error", reason}}.dump();
}

}  // namespace pellora::service
