/*
 * Tests a seasons file from the outside in, the file object, its version, its list and then each
 * season, checking a value's type before reading it and stopping at the first failure.
 */
#include "wire/seasons_file_check.h"

#include <string>

namespace pellora {

namespace {

bool isSeasonIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isSeasonId(const nlohmann::json& id) {
  if (!id.is_string()) return false;
  // get_ref throws on a value of another type, so the is_string test has to come first.
  const auto& text = id.get_ref<const std::string&>();
  if (text.size() < 2 || text.size() > 24) return false;
  for (char c : text) {
    if (!isSeasonIdChar(c)) return false;
  }
  return true;
}

bool isColour(const nlohmann::json& colour) {
  if (!colour.is_string()) return false;
  const auto& text = colour.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  // Starts at 1 because text[0] is the "#"; with the size fixed at 7, that leaves exactly six
  // digits.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!isHexDigit(text[i])) return false;
  }
  return true;
}

bool isValidSeason(const nlohmann::json& season) {
  if (!season.is_object()) return false;
  const auto id = season.find("id");
  const auto name = season.find("name");
  const auto palette = season.find("palette");
  // The id iterator may be end(), so it is compared before it is dereferenced; the tests below
  // keep the same order.
  if (id == season.end() || !isSeasonId(*id)) return false;
  if (name == season.end() || !name->is_string()) return false;
  if (palette == season.end() || !palette->is_object()) return false;
  const auto base = palette->find("base");
  return base != palette->end() && isColour(*base);
}

}  // namespace

bool isValidSeasonsFile(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  const auto version = value.find("v");
  // The number 1, written 1 or 1.0; the text "1" or true is not it.
  if (version == value.end() || !version->is_number() || version->get<double>() != 1.0) {
    return false;
  }
  const auto seasons = value.find("seasons");
  if (seasons == value.end() || !seasons->is_array()) return false;
  for (const auto& season : *seasons) {
    if (!isValidSeason(season)) return false;
  }
  return true;
}

bool isValidSeasonsFileText(std::string_view text) {
  // With exceptions off, broken text such as "{" comes back as a discarded value instead of a
  // throw.
  const auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return !value.is_discarded() && isValidSeasonsFile(value);
}

}  // namespace pellora
