/*
 * Turns the player's meta record into JSON text and back. Reading starts from a default record and
 * takes each field only if its type fits, so a damaged field costs only itself, while text that
 * does not parse or is not version 1 yields the defaults. Fields the code does not know, in the
 * record, in "daily" and in each season's entry, are carried as JSON text and put back on writing.
 */
#include "meta/meta_record.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "meta/json_number.h"

namespace pellora::meta {
namespace {

using nlohmann::ordered_json;

constexpr int kDeepestNesting = 64;  // the record itself stands at depth 0
constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();
// Text that is not UTF-8 (put in by a caller) is written with replacement characters.
constexpr auto kReplace = ordered_json::error_handler_t::replace;

// A tier index: a whole number written as one (3 or 3.0); none otherwise.
std::optional<long long> index(const ordered_json& value) {
  // A fraction such as 3.5 is refused here, where wholeNumber would round it down to tier 3. NaN
  // fails the first test and infinity the second.
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (d != std::floor(d) || std::abs(d) > 1e15) return std::nullopt;
  }
  return wholeNumber(value);
}

// Leaves the field untouched when the key is missing or its value is no finite number, so the
// default set by the caller stands.
template <typename Field>
void readWhole(const ordered_json& object, const char* key, Field& field) {
  if (const auto it = object.find(key); it != object.end())
    if (const auto n = wholeNumber(*it)) field = *n;
}

void readText(const ordered_json& object, const char* key, std::string& field) {
  if (const auto it = object.find(key); it != object.end() && it->is_string())
    field = it->get<std::string>();
}

// Keeps each unlisted field as its name and compact JSON text, which writeUnknown parses again.
UnknownFields unknownFields(const ordered_json& object,
                            std::initializer_list<std::string_view> known) {
  UnknownFields other;
  for (const auto& [name, value] : object.items()) {
    bool isKnown = false;
    for (std::string_view k : known)
      isKnown = isKnown || name == k;
    if (!isKnown) other.emplace_back(name, value.dump(-1, ' ', false, kReplace));
  }
  return other;
}

void writeUnknown(ordered_json& object, const UnknownFields& other) {
  for (const auto& [name, text] : other) {
    // A field already in the object wins, so a carried one cannot overwrite a value the game has
    // just written.
    if (object.contains(name)) continue;
    // Parsing without exceptions gives a discarded value for bad text, and that field is then
    // skipped.
    ordered_json value = ordered_json::parse(text, nullptr, false);
    if (!value.is_discarded()) object[name] = std::move(value);
  }
}

// A missing key or a value that is no array gives an empty list, and unsuitable entries are
// dropped one by one: [0, 2.0, 1.5, "3"] reads as 0 and 2.
std::vector<long long> indices(const ordered_json& object, const char* key) {
  std::vector<long long> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const ordered_json& entry : *it)
    if (const auto i = index(entry)) out.push_back(*i);
  return out;
}

SeasonProgress readProgress(const ordered_json& entry) {
  SeasonProgress progress;
  readWhole(entry, "pts", progress.pts);
  // Negative stored points count as 0.
  progress.pts = std::max(0LL, progress.pts);
  progress.free = indices(entry, "free");
  progress.prem = indices(entry, "prem");
  progress.other = unknownFields(entry, {"pts", "free", "prem"});
  return progress;
}

DailyState readDaily(const ordered_json& daily) {
  DailyState state;
  readText(daily, "last", state.last);
  readWhole(daily, "step", state.step);
  readWhole(daily, "total", state.total);
  state.other = unknownFields(daily, {"last", "step", "total"});
  return state;
}

// Both 1 and 1.0 pass; the text "1", true or a missing field do not.
bool versionOne(const ordered_json& record) {
  const auto v = record.find("v");
  return v != record.end() && v->is_number() && v->get<double>() == 1.0;
}

}  // namespace

// Adds without wrapping round. Overflow needs both numbers to have the same sign, so the sign of
// `b` tells which end was passed: kMax + 1 stays kMax, and kMin + (-1) stays kMin.
long long saturatingAdd(long long a, long long b) {
  long long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? kMax : kMin;
}

MetaRecord readMetaRecord(std::string_view jsonText) {
  // Lists and objects nested 64 deep or more are left out while parsing, before anything
  // walks them: carrying a value recurses once per level, so a record nested many thousands
  // deep would crash the game at every start. The record's own fields go three deep.
  const ordered_json::parser_callback_t shallow = [](int depth, ordered_json::parse_event_t event,
                                                     ordered_json&) {
    const bool opens = event == ordered_json::parse_event_t::object_start ||
                       event == ordered_json::parse_event_t::array_start;
    return !opens || depth < kDeepestNesting;
  };
  const ordered_json stored =
      ordered_json::parse(jsonText.begin(), jsonText.end(), shallow, /*allow_exceptions=*/false);
  MetaRecord record;
  // Text that fails to parse arrives as a discarded value, which is no object, so it ends here too
  // with the default record.
  if (!stored.is_object() || !versionOne(stored)) return record;

  readWhole(stored, "gems", record.gems);
  // Entries of the wrong type are skipped one at a time, here and in "eq" and "seasons" below, and
  // the rest of the list is kept.
  if (const auto inv = stored.find("inv"); inv != stored.end() && inv->is_array())
    for (const ordered_json& id : *inv)
      if (id.is_string()) record.inv.push_back(id.get<std::string>());
  if (const auto eq = stored.find("eq"); eq != stored.end() && eq->is_object())
    for (const auto& [slot, id] : eq->items())
      if (id.is_string()) record.eq[slot] = id.get<std::string>();
  readText(stored, "fx", record.fx);
  if (const auto daily = stored.find("daily"); daily != stored.end() && daily->is_object())
    record.daily = readDaily(*daily);
  if (const auto seasons = stored.find("seasons"); seasons != stored.end() && seasons->is_object())
    for (const auto& [key, entry] : seasons->items())
      if (entry.is_object()) record.seasons[key] = readProgress(entry);
  readWhole(stored, "pend", record.pend);
  if (const auto synced = stored.find("synced"); synced != stored.end() && synced->is_boolean())
    record.synced = synced->get<bool>();
  readWhole(stored, "seq", record.seq);
  // A new field has to be added to this list as well as to the reading above and to
  // writeMetaRecord; otherwise it is also carried as an unknown one.
  record.other = unknownFields(
      stored, {"v", "gems", "inv", "eq", "fx", "daily", "seasons", "pend", "synced", "seq"});
  return record;
}

std::string writeMetaRecord(const MetaRecord& record) {
  ordered_json out;
  // versionOne demands this value, so without it the record would read back as the defaults.
  out["v"] = 1;
  out["gems"] = record.gems;
  out["inv"] = record.inv;
  // Set explicitly because a fresh JSON value is null: with nothing equipped this is written as
  // {}. The same holds for "seasons" below.
  out["eq"] = ordered_json::object();
  for (const auto& [slot, id] : record.eq)
    out["eq"][slot] = id;
  out["fx"] = record.fx;
  ordered_json daily;
  daily["last"] = record.daily.last;
  daily["step"] = record.daily.step;
  daily["total"] = record.daily.total;
  writeUnknown(daily, record.daily.other);
  out["daily"] = std::move(daily);
  out["seasons"] = ordered_json::object();
  for (const auto& [key, progress] : record.seasons) {
    ordered_json entry;
    entry["pts"] = progress.pts;
    entry["free"] = progress.free;
    entry["prem"] = progress.prem;
    writeUnknown(entry, progress.other);
    out["seasons"][key] = std::move(entry);
  }
  out["pend"] = record.pend;
  out["synced"] = record.synced;
  out["seq"] = record.seq;
  // Comes after the record's own fields, since writeUnknown can only give way to names already
  // present.
  writeUnknown(out, record.other);
  return out.dump(-1, ' ', false, kReplace);
}

}  // namespace pellora::meta
