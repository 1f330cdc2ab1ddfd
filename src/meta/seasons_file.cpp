/*
 * Turns seasons JSON into Season values and picks which edition to use. Text is parsed without
 * exceptions, checked as a whole by validFile and only then read by readFile, which relies on
 * those checks. One bad season rejects the entire file, while missing optional fields turn into
 * empty or absent values. At start-up the stored copy competes with the built-in file by its
 * updated date; a fetched body must be newer than the file in use and is stored before it is
 * handed back.
 */
#include "meta/seasons_file.h"

#include <nlohmann/json.hpp>

#include "platform/store/key_value_store.h"

namespace pellora::meta {
namespace {

using nlohmann::json;

bool isIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool validId(const json& id) {
  if (!id.is_string()) return false;
  // The reference avoids a copy and needs the string check above, as get_ref throws on a value of
  // another type.
  const auto& text = id.get_ref<const std::string&>();
  if (text.size() < 2 || text.size() > 24) return false;
  for (char c : text)
    if (!isIdChar(c)) return false;
  return true;
}

bool validColour(const json& colour) {
  if (!colour.is_string()) return false;
  const auto& text = colour.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!isHexDigit(text[i])) return false;
  return true;
}

bool validSeason(const json& season) {
  if (!season.is_object()) return false;
  const auto id = season.find("id");
  const auto name = season.find("name");
  const auto palette = season.find("palette");
  if (id == season.end() || !validId(*id)) return false;
  if (name == season.end() || !name->is_string()) return false;
  if (palette == season.end() || !palette->is_object()) return false;
  const auto base = palette->find("base");
  return base != palette->end() && validColour(*base);
}

bool validFile(const json& file) {
  if (!file.is_object()) return false;
  const auto v = file.find("v");
  // The number 1, written as 1 or 1.0; the text "1" is not a version.
  if (v == file.end() || !v->is_number() || v->get<double>() != 1.0) return false;
  const auto seasons = file.find("seasons");
  if (seasons == file.end() || !seasons->is_array()) return false;
  for (const json& season : *seasons)
    if (!validSeason(season)) return false;
  return true;
}

json parse(std::string_view text) {
  // Bad JSON gives a discarded value, which is not an object, so validFile turns it down without a
  // case of its own.
  return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// The text under `key`, or empty when it is missing or not text.
std::string textField(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

std::optional<std::string> optionalText(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Whether a field counts as given: null, false, 0 and "" are taken as left out.
bool given(const json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  // Lists and objects count as given even when empty.
  return true;
}

std::vector<DateRange> dateRanges(const json& dates) {
  std::vector<DateRange> ranges;
  if (!dates.is_array()) return ranges;
  for (const json& pair : dates)
    if (pair.is_array() && pair.size() >= 2 && pair[0].is_string() && pair[1].is_string())
      ranges.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
  return ranges;
}

Season readSeason(const json& s) {
  Season season;
  season.id = textField(s, "id");
  season.name = textField(s, "name");
  season.kind = textField(s, "kind");
  season.from = optionalText(s, "from");
  season.to = optionalText(s, "to");
  // Once given, dates is set even if no pair survives: an empty list or a text such as "soon"
  // yields a present but empty list, whereas null leaves it absent and from and to in force.
  if (const auto dates = s.find("dates"); dates != s.end() && given(*dates))
    season.dates = dateRanges(*dates);
  season.motif = textField(s, "motif");
  season.particles = textField(s, "particles");
  season.tagline = textField(s, "tagline");
  // at throws when the key is missing; validSeason has already made sure of the palette object and
  // its base. The other four colours were not tested for their form and are taken as whatever text
  // they hold.
  const json& p = s.at("palette");
  season.palette = Palette{textField(p, "base"), textField(p, "deep"), textField(p, "light"),
                           textField(p, "accent"), textField(p, "glow")};
  return season;
}

SeasonsFile readFile(const json& file) {
  SeasonsFile out;
  out.updated = textField(file, "updated");
  for (const json& season : file.at("seasons"))
    out.seasons.push_back(readSeason(season));
  return out;
}

}  // namespace

bool isValidSeasonsFile(std::string_view jsonText) {
  return validFile(parse(jsonText));
}

std::optional<SeasonsFile> parseSeasonsFile(std::string_view jsonText) {
  const json file = parse(jsonText);
  if (!validFile(file)) return std::nullopt;
  return readFile(file);
}

const SeasonsFile& builtinSeasonsFile() {
  // Parsed once, on the first call. The optional is dereferenced without a test, so the built-in
  // text has to pass validFile.
  static const SeasonsFile file = *parseSeasonsFile(builtinSeasonsText());
  return file;
}

SeasonsFile chooseSeasonsFile(KeyValueStore& store) {
  const SeasonsFile& builtin = builtinSeasonsFile();
  const auto stored = store.get(kSeasonsStoreKey);
  if (!stored) return builtin;
  auto copy = parseSeasonsFile(*stored);
  // Dates written year first compare as text in calendar order: a copy of "2026-11-30" beats a
  // built-in "2026-11-28", an equal date keeps the copy, and an empty one sorts first and loses.
  if (!copy || copy->updated < builtin.updated) return builtin;
  return std::move(*copy);
}

std::optional<SeasonsFile> acceptSeasonsRefresh(KeyValueStore& store, const SeasonsFile& inUse,
                                                std::string_view body) {
  auto fetched = parseSeasonsFile(body);
  if (!fetched || !(fetched->updated > inUse.updated)) return std::nullopt;
  // The body is stored as received, so the next chooseSeasonsFile parses and checks it again.
  if (!store.set(kSeasonsStoreKey, body)) return std::nullopt;
  return fetched;
}

}  // namespace pellora::meta
