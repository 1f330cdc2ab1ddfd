#include "game/progress/save_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace pellora {
namespace {

using nlohmann::ordered_json;

// Lists and objects nested deeper than this in a stored record are dropped while it is parsed,
// before anything walks it: copying and writing a value recurse once per level, so a record
// nested many thousands deep would crash the game at every start. The record's own fields go
// three deep; what is dropped can only be part of a field the game does not know or a field of
// the wrong type.
constexpr int kDeepestNesting = 64;

// The stored text as JSON, with every list or object at depth kDeepestNesting or more left out
// (the record itself stands at depth 0); a discarded value when it is not JSON.
ordered_json parseRecord(std::string_view text) {
  const ordered_json::parser_callback_t shallow = [](int depth, ordered_json::parse_event_t event,
                                                     ordered_json&) {
    const bool opens = event == ordered_json::parse_event_t::object_start ||
                       event == ordered_json::parse_event_t::array_start;
    return !opens || depth < kDeepestNesting;
  };
  return ordered_json::parse(text, shallow, false);
}

// A whole number that fits an int; none for any other JSON value.
std::optional<int> asInt(const ordered_json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  return std::nullopt;
}

void takeInt(const ordered_json& object, const char* field, int& into) {
  if (auto it = object.find(field); it != object.end())
    if (auto v = asInt(*it)) into = *v;
}

void takeText(const ordered_json& object, const char* field, std::string& into) {
  if (auto it = object.find(field); it != object.end() && it->is_string())
    into = it->get<std::string>();
}

void takeBool(const ordered_json& object, const char* field, bool& into) {
  if (auto it = object.find(field); it != object.end() && it->is_boolean()) into = it->get<bool>();
}

std::string jsonText(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The fields of `object` not named in `known`, in their order.
CarriedFields carried(const ordered_json& object, std::initializer_list<std::string_view> known) {
  CarriedFields out;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool named = false;
    for (std::string_view k : known)
      named = named || it.key() == k;
    if (!named) out.emplace_back(it.key(), jsonText(it.value()));
  }
  return out;
}

// A carried value back as JSON; its text was written by jsonText, so it always parses.
ordered_json value(const std::string& text) {
  return ordered_json::parse(text, nullptr, false);
}

void append(ordered_json& into, const CarriedFields& extra) {
  for (const auto& [name, text] : extra)
    into[name] = value(text);
}

CarriedFields::iterator findField(CarriedFields& fields, std::string_view name) {
  return std::find_if(fields.begin(), fields.end(),
                      [name](const auto& field) { return field.first == name; });
}

CarriedFields::const_iterator findField(const CarriedFields& fields, std::string_view name) {
  return std::find_if(fields.begin(), fields.end(),
                      [name](const auto& field) { return field.first == name; });
}

// Sets the field `name` to `text`, in its place when present, else at the end.
void setField(CarriedFields& fields, std::string_view name, std::string text) {
  if (auto it = findField(fields, name); it != fields.end())
    it->second = std::move(text);
  else
    fields.emplace_back(std::string(name), std::move(text));
}

// A level number written as a decimal key: digits only, no sign, no leading zero.
std::optional<int> levelKey(const std::string& key) {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  int n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

SaveRecord SaveRecord::defaults(std::span<const Booster> boosters) {
  SaveRecord record;
  for (const Booster& b : boosters)
    setField(record.boost_, b.id, std::to_string(b.start));
  return record;
}

SaveRecord SaveRecord::load(std::optional<std::string_view> stored,
                            std::span<const Booster> boosters) {
  SaveRecord record = defaults(boosters);
  if (!stored) return record;
  const ordered_json doc = parseRecord(*stored);
  if (doc.is_discarded() || !doc.is_object()) return record;

  takeInt(doc, "top", record.top);
  record.top = std::clamp(record.top, 1, kTopLimit);
  takeText(doc, "stars", record.stars);
  if (auto it = doc.find("best"); it != doc.end() && it->is_object()) {
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      const auto level = levelKey(entry.key());
      const auto score = asInt(entry.value());
      if (level && score)
        record.best[*level] = *score;
      else
        setField(record.bestExtra, entry.key(), jsonText(entry.value()));
    }
  }
  if (auto it = doc.find("boost"); it != doc.end() && it->is_object()) {
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      // Our boosters must stay counts; ids of other games are carried as they are.
      const bool ours = findField(record.boost_, entry.key()) != record.boost_.end();
      if (!ours)
        setField(record.boost_, entry.key(), jsonText(entry.value()));
      else if (auto count = asInt(entry.value()))
        setField(record.boost_, entry.key(), std::to_string(*count));
    }
  }
  if (auto it = doc.find("daily"); it != doc.end() && it->is_object()) {
    takeText(*it, "last", record.daily.last);
    takeInt(*it, "streak", record.daily.streak);
    takeInt(*it, "best", record.daily.best);
    takeText(*it, "bestDay", record.daily.bestDay);
    record.daily.extra = carried(*it, {"last", "streak", "best", "bestDay"});
  }
  if (auto it = doc.find("settings"); it != doc.end() && it->is_object()) {
    takeBool(*it, "sound", record.settings.sound);
    takeBool(*it, "music", record.settings.music);
    takeBool(*it, "marks", record.settings.marks);
    record.settings.extra = carried(*it, {"sound", "music", "marks"});
  }
  takeInt(doc, "games", record.games);
  record.extra_ =
      carried(doc, {"v", "top", "stars", "best", "boost", "daily", "settings", "games"});
  return record;
}

std::string SaveRecord::serialize() const {
  ordered_json out;
  out["v"] = 1;
  out["top"] = top;
  out["stars"] = stars;
  ordered_json bestJson = ordered_json::object();
  for (const auto& [level, score] : best)
    bestJson[std::to_string(level)] = score;
  for (const auto& [key, text] : bestExtra)
    if (!bestJson.contains(key)) bestJson[key] = value(text);
  out["best"] = std::move(bestJson);
  ordered_json boostJson = ordered_json::object();
  append(boostJson, boost_);
  out["boost"] = std::move(boostJson);
  ordered_json dailyJson{{"last", daily.last},
                         {"streak", daily.streak},
                         {"best", daily.best},
                         {"bestDay", daily.bestDay}};
  append(dailyJson, daily.extra);
  out["daily"] = std::move(dailyJson);
  ordered_json settingsJson{{"sound", settings.sound}, {"music", settings.music}};
  if (settings.marks) settingsJson["marks"] = true;
  append(settingsJson, settings.extra);
  out["settings"] = std::move(settingsJson);
  out["games"] = games;
  append(out, extra_);
  return jsonText(out);
}

int SaveRecord::starsOf(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > stars.size()) return 0;
  const char c = stars[n - 1];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

int SaveRecord::totalStars() const {
  std::int64_t total = 0;  // a stored text may be longer than any int count of digits
  for (char c : stars)
    total += c >= '0' && c <= '9' ? c - '0' : 0;
  return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

int SaveRecord::boosterCount(std::string_view id) const {
  const auto it = findField(boost_, id);
  if (it == boost_.end()) return 0;
  return asInt(value(it->second)).value_or(0);
}

void SaveRecord::setBoosterCount(std::string_view id, int count) {
  setField(boost_, id, std::to_string(count));
}

}  // namespace pellora
