/*
 * Checks the lab's season, track and catalogue commands through run(), which returns a status with
 * the output and error text. Without --file the answers come from the built-in seasons; with it,
 * from a file that TempFile writes before the command and removes when the test ends. Dates are
 * passed in as arguments, so the expected answers do not depend on the day the tests run.
 */
#include "meta_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

namespace pellora::lab {
namespace {

using nlohmann::ordered_json;

// A file of its own in the system's temporary folder, removed afterwards.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    // The random number keeps test processes running at once apart; the counter keeps files of one
    // process apart, as when a test holds two together.
    path_ = std::filesystem::temp_directory_path() /
            ("pellora-lab-seasons-" + std::to_string(std::random_device{}()) + "-" +
             std::to_string(counter_++) + ".json");
    // The unnamed stream closes at the end of this statement, so the text is written out before a
    // command opens the file.
    std::ofstream(path_) << text;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  [[nodiscard]] std::string path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// The event's dates hold a month and a day but no year. The year comes from the date asked about,
// so in 2027 its key is fair-2027.
const char* kOneEvent = R"({"v": 1, "updated": "2030-01-01", "seasons": [
  {"id": "fair", "name": "Fair", "kind": "event", "from": "07-10", "to": "07-20",
   "motif": "star", "particles": "stars", "tagline": "Roll up",
   "palette": {"base": "#112233", "deep": "#000000", "light": "#ffffff", "accent": "#ff0000",
               "glow": "#00ff00"}}]})";

TEST(LabSeason, PrintsTheSeasonAndTheNextEvent) {
  const Outcome out = run({"season", "2026-12-15"});
  EXPECT_EQ(out.status, 0);
  // Both ends of a season count: December, January and February make 31 + 31 + 28 = 90 days. Today
  // counts among the days left, 17 + 31 + 28 = 76 from 15 December. The key takes the year the
  // season starts in, though it ends in the next.
  EXPECT_EQ(out.out, R"({"season":{"id":"winter","name":"Winter","key":"winter-2026",)"
                     R"("start":"2026-12-01","end":"2027-02-28","days":90,"daysLeft":76},)"
                     R"("next":{"id":"newyear","inDays":15}})");
  EXPECT_TRUE(out.err.empty());
  EXPECT_EQ(run({"season", "2032-02-29"}).out, R"({"season":null,"next":null})");
  // The last day still belongs to the season and leaves 1 day, not 0.
  EXPECT_EQ(run({"season", "2027-05-19"}).out,
            R"({"season":{"id":"eidadha","name":"Eid al-Adha","key":"eidadha-2027",)"
            R"("start":"2027-05-15","end":"2027-05-19","days":5,"daysLeft":1},"next":null})");
}

TEST(LabSeason, ReadsASeasonsFileGivenWithFile) {
  const TempFile file(kOneEvent);
  EXPECT_EQ(run({"season", "2027-07-01", "--file", file.path()}).out,
            R"({"season":null,"next":{"id":"fair","inDays":9}})");
  // The option may stand before the date as well as after it. From 12 to 20 July, both included, 9
  // days are left.
  EXPECT_EQ(run({"season", "--file", file.path(), "2027-07-12"}).out,
            R"({"season":{"id":"fair","name":"Fair","key":"fair-2027","start":"2027-07-10",)"
            R"("end":"2027-07-20","days":11,"daysLeft":9},"next":null})");
}

TEST(LabTrack, PrintsTheTiersWithTheirRewards) {
  const Outcome out = run({"track", "2027-01-03"});
  ASSERT_EQ(out.status, 0) << out.err;
  const auto json = ordered_json::parse(out.out);
  EXPECT_EQ(json["season"], "newyear");
  // An ASSERT, as the tiers are indexed up to 9 below and indexing a const json array past its end
  // is undefined.
  ASSERT_EQ(json["tiers"].size(), 10u);
  EXPECT_EQ(json["tiers"][0].dump(), R"({"pts":3,"free":{"gems":20}})");
  EXPECT_EQ(json["tiers"][1].dump(),
            R"({"pts":6,"free":{"gems":20},"premium":{"item":"newyear-board-deluxe"}})");
  EXPECT_EQ(json["tiers"][9].dump(),
            R"({"pts":83,"free":{"item":"newyear-sparkle"},"premium":{"item":"fx-newyear-gold"}})");
  // A day without a season is a proper answer with an empty list, printed as output.
  EXPECT_EQ(run({"track", "2032-02-29"}).out, R"({"season":null,"tiers":[]})");
}

TEST(LabCatalogue, PrintsEveryItemWithTheFieldsItHas) {
  const Outcome out = run({"catalogue"});
  ASSERT_EQ(out.status, 0) << out.err;
  const auto json = ordered_json::parse(out.out);
  ASSERT_EQ(json.size(), 80u);
  EXPECT_EQ(json[0].dump(),
            R"({"id":"winter-board","slot":"board","name":"Winter board","palette":{)"
            R"("base":"#5b8fd6","deep":"#1c2f5c","light":"#e8f4ff","accent":"#9fd8ff",)"
            R"("glow":"#ffffff"},"motif":"snowflake","style":"season","season":"winter",)"
            R"("gems":350,"note":"Winter reward"})");
  EXPECT_FALSE(json[2].contains("gems")) << "a deluxe look has no price";
  // A field the item lacks is left out, not printed as null: this one has no season and no note.
  EXPECT_EQ(json[79].dump(),
            R"({"id":"ember-sparkle","slot":"sparkle","name":"Ember sparkle","palette":{)"
            R"("base":"#ff5a3c","deep":"#2a0c06","light":"#ffe6dc","accent":"#ffc23c",)"
            R"("glow":"#ff9a6b"},"motif":"sun","style":"shop","gems":400})");

  const TempFile file(kOneEvent);
  // The file replaces the built-in seasons instead of adding to them, so the list shrinks from 80
  // items to 16.
  EXPECT_EQ(ordered_json::parse(run({"catalogue", "--file", file.path()}).out).size(), 16u);
}

TEST(LabMetaCommands, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
  // Well-formed JSON, but v is the text "1" where kOneEvent has the number 1.
  const TempFile invalid(R"({"v": "1", "seasons": []})");
  const TempFile notJson("seasons, please");
  const std::vector<std::vector<std::string>> bad{
      {"season"},
      {"season", "2027-02-29"},
      {"season", "27-01-01"},
      {"season", "2027-01-01", "2027-01-02"},
      {"season", "2027-01-01", "--file"},
      {"season", "2027-01-01", "--file", invalid.path()},
      {"track", "2027-01-01", "--file", notJson.path()},
      {"track", "2027-01-01", "--file", "/no/such/file.json"},
      {"track", "2027-01-01", "--file", std::filesystem::temp_directory_path().string()},
      {"track", "2027-01-01", "--verbose"},
      {"catalogue", "2027-01-01"},
      {"catalogue", "--file", invalid.path()},
      {"season", "2027-01\n-01"},
      {"catalogue", "--file", "no\nsuch\x1b[2J file"},
  };
  for (const auto& args : bad) {
    const Outcome out = run(args);
    std::string line;
    for (const auto& a : args)
      line += a + " ";
    EXPECT_EQ(out.status, 2) << line;
    EXPECT_TRUE(out.out.empty()) << line;
    EXPECT_FALSE(out.err.empty()) << line;
    // The last two rows put line breaks into a date and a path, so this holds only if the message
    // escapes what it echoes.
    EXPECT_EQ(out.err.find('\n'), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace pellora::lab
