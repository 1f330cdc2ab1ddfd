/*
 * Builds seasons files as text and puts each one through two validators, the wire check and the
 * game's own, expecting the same verdict from both. The helpers nest: season writes one entry,
 * list joins entries into an array, and file wraps that array with a version. They paste their
 * arguments in as raw JSON, so a case can spoil one field and keep the rest well formed. Shapes
 * the helpers cannot produce, such as a missing field, are written out in full.
 */
#include "wire/seasons_file_check.h"

#include <gtest/gtest.h>

#include <string>

#include "meta/seasons_file.h"

namespace pellora {
namespace {

// A season entry as the calendar writes it; `id`, `name` and `base` vary per case.
std::string season(const std::string& id, const std::string& name, const std::string& base) {
  // Nothing is quoted or escaped here, so a text value must bring its own quotes: R"("winter")"
  // gives a JSON string, while 12 gives a number.
  std::string text = R"({"id":)";
  text.append(id).append(R"(,"name":)").append(name);
  text.append(R"(,"kind":"base","from":"12-01","to":"02-28","motif":"snowflake",)");
  text.append(R"("particles":"snow","tagline":"Snow","palette":{"base":)").append(base);
  // The two closing braces end the palette and then the season.
  return text.append(
      R"(,"deep":"#1c2f5c","light":"#e8f4ff","accent":"#9fd8ff","glow":"#ffffff"}})");
}

// The version is pasted as it stands, which lets cases tell 1, 1.0, "1" and true apart.
std::string file(const std::string& version, const std::string& seasons) {
  std::string text = R"({"v":)";
  text.append(version).append(R"(,"updated":"2026-11-28","seasons":)").append(seasons);
  return text.append("}");
}

// A JSON list of the given entries.
std::string list(std::initializer_list<std::string> entries) {
  std::string text = "[";
  // The text is longer than the opening bracket once an entry is in, so the comma goes before the
  // second entry and later ones.
  for (const auto& entry : entries)
    text.append(text.size() > 1 ? "," : "").append(entry);
  return text.append("]");
}

struct Case {
  const char* what;
  std::string text;
  bool valid;
};

TEST(SeasonsFileCheck, AcceptsAndRefusesByTheRules) {
  const std::string winter = season(R"("winter")", R"("Winter")", R"("#5b8fd6")");
  // Limits are tested from both sides: ids of 2 and 24 characters pass, 1 and 25 fail. The
  // capital-letter case puts a valid winter first, so one bad entry must refuse the whole file.
  // The colour without # has seven characters like a good one, so its length alone cannot give it
  // away.
  const Case cases[] = {
      {"one full season", file("1", list({winter})), true},
      {"empty season list", file("1", "[]"), true},
      {"v written as 1.0", file("1.0", "[]"), true},
      {"upper-case hex digits", file("1", list({season(R"("ab")", R"("")", R"("#5B8FD6")")})),
       true},
      {"id of 24 characters with digits and dashes",
       file("1", list({season(R"("new-year-2026-abcdefghij")", R"("N")", R"("#000000")")})), true},
      {"only id, name and palette.base present",
       file("1", R"([{"id":"xx","name":"X","palette":{"base":"#abcdef"}}])"), true},
      {"no updated field", R"({"v":1,"seasons":[]})", true},
      {"v as text", file(R"("1")", "[]"), false},
      {"v is true", file("true", "[]"), false},
      {"v is 2", file("2", "[]"), false},
      {"v missing", R"({"seasons":[]})", false},
      {"seasons missing", R"({"v":1})", false},
      {"seasons an object", file("1", "{}"), false},
      {"not an object", "[1]", false},
      {"capital letter in id",
       file("1", list({winter, season(R"("Spring")", R"("S")", R"("#f28cb3")")})), false},
      {"id of one character", file("1", list({season(R"("w")", R"("W")", R"("#5b8fd6")")})), false},
      {"id of 25 characters",
       file("1", list({season(R"("abcdefghijklmnopqrstuvwxy")", R"("W")", R"("#5b8fd6")")})),
       false},
      {"id with an underscore",
       file("1", list({season(R"("new_year")", R"("W")", R"("#5b8fd6")")})), false},
      {"id a number", file("1", list({season("12", R"("W")", R"("#5b8fd6")")})), false},
      {"name a number", file("1", list({season(R"("winter")", "7", R"("#5b8fd6")")})), false},
      {"three-digit colour", file("1", list({season(R"("winter")", R"("W")", R"("#abc")")})),
       false},
      {"colour with a non-hex letter",
       file("1", list({season(R"("winter")", R"("W")", R"("#5b8fdg")")})), false},
      {"colour without #", file("1", list({season(R"("winter")", R"("W")", R"("5b8fd6a")")})),
       false},
      {"palette missing", file("1", R"([{"id":"xx","name":"X"}])"), false},
      {"palette a text", file("1", R"([{"id":"xx","name":"X","palette":"#abcdef"}])"), false},
      {"season not an object", file("1", R"(["winter"])"), false},
      {"not JSON", "{\"v\":1,", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidSeasonsFileText(c.text), c.valid) << c.what << ": " << c.text;
    // The game's own acceptance of a cached or refreshed file must agree case by case, so the
    // service never serves a file the game would drop.
    EXPECT_EQ(meta::isValidSeasonsFile(c.text), c.valid) << "game: " << c.what;
  }
}

}  // namespace
}  // namespace pellora
