#include "game/progress/save_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pellora {
namespace {

SaveRecord load(std::optional<std::string_view> text) {
  return SaveRecord::load(text, boosters());
}

constexpr std::string_view kDefaultJson =
    R"({"v":1,"top":1,"stars":"","best":{},"boost":{"undo":5,"tube":2},)"
    R"("daily":{"last":"","streak":0,"best":0,"bestDay":""},)"
    R"("settings":{"sound":true,"music":true},"games":0})";

TEST(SaveRecord, UnreadableOrAbsentTextGivesTheDefaults) {
  const std::optional<std::string_view> cases[] = {
      std::nullopt, "", "not json", "{", "null", "42", "\"text\"", "true", "[1,2]", "{\"top\":",
  };
  for (const auto& text : cases)
    EXPECT_EQ(load(text).serialize(), kDefaultJson) << (text ? *text : "(nothing)");
}

TEST(SaveRecord, StoredFieldsOverlayTheDefaults) {
  struct Case {
    const char* stored;
    const char* written;
  };
  const Case cases[] = {
      {R"({"top":7})", R"({"v":1,"top":7,"stars":"","best":{},"boost":{"undo":5,"tube":2},)"
                       R"("daily":{"last":"","streak":0,"best":0,"bestDay":""},)"
                       R"("settings":{"sound":true,"music":true},"games":0})"},
      {R"({"boost":{"undo":0}})",
       R"({"v":1,"top":1,"stars":"","best":{},"boost":{"undo":0,"tube":2},)"
       R"("daily":{"last":"","streak":0,"best":0,"bestDay":""},)"
       R"("settings":{"sound":true,"music":true},"games":0})"},
      {R"({"daily":{"streak":4}})",
       R"({"v":1,"top":1,"stars":"","best":{},"boost":{"undo":5,"tube":2},)"
       R"("daily":{"last":"","streak":4,"best":0,"bestDay":""},)"
       R"("settings":{"sound":true,"music":true},"games":0})"},
      // Unknown fields are carried along, after the known ones, at every level.
      {R"({"zeta":[1,{"a":2}],"v":9,"settings":{"music":false,"volume":3},"top":3,)"
       R"("boost":{"magnet":1,"tube":4},"daily":{"note":"x","last":"2024-01-02"},"alpha":null})",
       R"({"v":1,"top":3,"stars":"","best":{},"boost":{"undo":5,"tube":4,"magnet":1},)"
       R"("daily":{"last":"2024-01-02","streak":0,"best":0,"bestDay":"","note":"x"},)"
       R"("settings":{"sound":true,"music":false,"volume":3},"games":0,)"
       R"("zeta":[1,{"a":2}],"alpha":null})"},
      // Carried values come back as they were read: nesting, order, numbers and text.
      {R"({"n":{"b":[1.5,-0.0,18446744073709551615,-3],"a":"\u00e9\n"},"boost":{"x":{"y":[]}}})",
       R"({"v":1,"top":1,"stars":"","best":{},"boost":{"undo":5,"tube":2,"x":{"y":[]}},)"
       R"("daily":{"last":"","streak":0,"best":0,"bestDay":""},)"
       R"("settings":{"sound":true,"music":true},"games":0,)"
       "\"n\":{\"b\":[1.5,-0.0,18446744073709551615,-3],\"a\":\"\u00e9\\n\"}}"},
      // Best scores come back in level order.
      {R"({"best":{"12":1500,"3":2100},"stars":"3120","games":5})",
       R"({"v":1,"top":1,"stars":"3120","best":{"3":2100,"12":1500},)"
       R"("boost":{"undo":5,"tube":2},"daily":{"last":"","streak":0,"best":0,"bestDay":""},)"
       R"("settings":{"sound":true,"music":true},"games":5})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(load(c.stored).serialize(), c.written) << c.stored;
}

TEST(SaveRecord, FieldsOfTheWrongTypeKeepTheirDefaults) {
  const SaveRecord r = load(R"({"top":"9","stars":31,"best":[1,2],"boost":[3],"daily":"yesterday",)"
                            R"("settings":{"sound":"off","music":0},"games":{"n":1}})");
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.stars, "");
  EXPECT_TRUE(r.best.empty());
  EXPECT_EQ(r.boosterCount("undo"), 5);
  EXPECT_EQ(r.boosterCount("tube"), 2);
  EXPECT_EQ(r.daily.streak, 0);
  EXPECT_TRUE(r.settings.sound);
  EXPECT_TRUE(r.settings.music);
  EXPECT_EQ(r.games, 0);

  const SaveRecord inner =
      load(R"({"top":0,"boost":{"undo":"lots","tube":1.0},"best":{"2":"x","4":1800,"-1":5,"a":1},)"
           R"("daily":{"streak":"4","best":12.5,"last":7}})");
  EXPECT_EQ(inner.top, 1);  // a top below 1 would open no level at all
  EXPECT_EQ(inner.boosterCount("undo"), 5);
  EXPECT_EQ(inner.boosterCount("tube"), 1);
  EXPECT_EQ(inner.best, (std::map<int, int>{{4, 1800}}));
  EXPECT_EQ(inner.daily.streak, 0);
  EXPECT_EQ(inner.daily.best, 0);
  EXPECT_EQ(inner.daily.last, "");
}

// A best entry this program cannot read (a key that is no level number, a score that is no
// whole number) is carried along unchanged, as unknown fields are, after the readable ones.
TEST(SaveRecord, UnreadableBestEntriesAreCarriedThroughWrites) {
  struct Case {
    const char* storedBest;
    const char* writtenBest;
  };
  const Case cases[] = {
      {R"({"2":"x","4":1800,"-1":5,"a":1})", R"({"4":1800,"2":"x","-1":5,"a":1})"},
      {R"({"07":900,"7":12.5,"8":[1],"9":null})", R"({"07":900,"7":12.5,"8":[1],"9":null})"},
      {R"({"12":1500.0,"3":{"s":1},"1":2400})", R"({"1":2400,"12":1500,"3":{"s":1}})"},
  };
  for (const Case& c : cases) {
    SaveRecord r = load(std::string(R"({"best":)") + c.storedBest + "}");
    const auto written = nlohmann::ordered_json::parse(r.serialize());
    EXPECT_EQ(written["best"].dump(), c.writtenBest) << c.storedBest;
    EXPECT_EQ(load(r.serialize()).serialize(), r.serialize()) << c.storedBest;
  }
}

TEST(SaveRecord, ANewBestScoreReplacesAnUnreadableEntryOfItsLevel) {
  SaveRecord r = load(R"({"best":{"7":"lost","a":1}})");
  r.best[7] = 2100;  // level 7 won again
  EXPECT_EQ(nlohmann::ordered_json::parse(r.serialize())["best"].dump(), R"({"7":2100,"a":1})");
}

// The colour marks switch is a settings field of our own: off by default and written only
// while on, so a record that never turned it on keeps exactly its two switches.
TEST(SaveRecord, ColourMarksAreStoredInTheSettingsOnlyWhileOn) {
  EXPECT_FALSE(load(std::nullopt).settings.marks);
  SaveRecord r = load(R"({"settings":{"music":false,"volume":3}})");
  EXPECT_FALSE(r.settings.marks);
  r.settings.marks = true;
  const std::string on = r.serialize();
  EXPECT_NE(on.find(R"("settings":{"sound":true,"music":false,"marks":true,"volume":3})"),
            std::string::npos)
      << on;
  SaveRecord back = load(on);
  EXPECT_TRUE(back.settings.marks);
  back.settings.marks = false;
  EXPECT_NE(back.serialize().find(R"("settings":{"sound":true,"music":false,"volume":3})"),
            std::string::npos);
  EXPECT_FALSE(load(R"({"settings":{"marks":"yes"}})").settings.marks);  // not a switch
}

TEST(SaveRecord, StarsOfAndTotal) {
  const SaveRecord r = load(R"({"stars":"3120"})");
  struct Case {
    int level;
    int stars;
  };
  for (const Case& c : {Case{1, 3}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{9, 0}, Case{0, 0}})
    EXPECT_EQ(r.starsOf(c.level), c.stars) << c.level;
  EXPECT_EQ(r.totalStars(), 6);
}

TEST(SaveRecord, RoundTripsThroughItsOwnText) {
  SaveRecord r = load(R"({"top":12,"stars":"33212","best":{"1":2400},"games":40,"x":true})");
  r.setBoosterCount("undo", 9);
  r.settings.music = false;
  const std::string text = r.serialize();
  EXPECT_EQ(load(text).serialize(), text);
}

// `depth` lists one inside the other, or objects each holding the next under "a".
std::string nested(int depth, bool objects) {
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * 6);
  for (int i = 0; i < depth; ++i)
    text += objects ? "{\"a\":" : "[";
  text += objects ? "{}" : "[]";
  for (int i = 0; i < depth; ++i)
    text += objects ? "}" : "]";
  return text;
}

// How deep the lists and objects of a JSON text go (0 for a plain value).
int depthOf(std::string_view json) {
  int depth = 0, deepest = 0;
  bool inText = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// A value nested a hundred thousand deep in any field, known or not, must neither crash the
// start (loading copies it) nor the first save (writing recurses through it): it is cut
// while parsing, and the rest of the record stays.
TEST(SaveRecord, ValuesNestedHundredsOfThousandsDeepAreCutAndTheRestStays) {
  const std::vector<std::string> places = {
      "x", "stars",  "best",       "boost",      "daily",      "settings",  "games",
      "v", "best.1", "boost.undo", "boost.gems", "daily.note", "settings.x"};
  for (const bool objects : {false, true}) {
    const std::string deep = nested(100'000, objects);
    for (const std::string& place : places) {
      SCOPED_TRACE(place + (objects ? " objects" : " lists"));
      // {"top":7,"stars":"31","games":12} with the deep value in its place.
      const auto dot = place.find('.');
      const std::string field = place.substr(0, dot);
      std::string value = deep;
      if (dot != std::string::npos) {
        value = "{\"";
        value.append(place, dot + 1).append("\":").append(deep).append("}");
      }
      std::string stored = R"({"top":7,"stars":"31")";
      if (field != "games") stored.append(R"(,"games":12)");
      stored.append(",\"").append(field).append("\":").append(value).append("}");
      const SaveRecord record = load(stored);
      EXPECT_EQ(record.top, 7);
      EXPECT_EQ(record.starsOf(1), place == "stars" ? 0 : 3);
      const std::string written = record.serialize();
      EXPECT_LE(depthOf(written), 64);
      EXPECT_EQ(load(written).serialize(), written);
    }
  }
}

TEST(SaveRecord, NestingUpToSixtyFourIsKeptAndBeyondItIsCut) {
  // The record stands at depth 1 of the text: a field's value of 63 levels reaches depth 64.
  const std::string kept = nested(62, false);    // 63 lists
  const std::string deeper = nested(63, false);  // 64 lists
  const std::string keptWritten =
      load(std::string(R"({"x":)").append(kept).append("}")).serialize();
  EXPECT_NE(keptWritten.find(std::string(R"("x":)").append(kept)), std::string::npos);
  const std::string cutWritten =
      load(std::string(R"({"x":)").append(deeper).append("}")).serialize();
  EXPECT_NE(cutWritten.find(std::string(R"("x":)").append(kept).append("}")), std::string::npos)
      << "the 64th list is left out of the 63rd";
}

}  // namespace
}  // namespace pellora
