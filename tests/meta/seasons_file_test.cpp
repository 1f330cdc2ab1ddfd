/*
 * Pins down how the season list is read, checked and replaced. A text goes through
 * isValidSeasonsFile and parseSeasonsFile, which must agree on it, and the seasons in use come
 * from the built-in file, a stored copy or a refresh. The tests build small JSON texts with
 * fileWith and editionOf, so a case can differ from a good file in just the point it is about.
 * Choice and refresh share the key kSeasonsStoreKey: what acceptSeasonsRefresh writes there is
 * what chooseSeasonsFile reads later. Their date rules differ, since an equal date is enough for a
 * stored copy but not for a refresh.
 */
#include "meta/seasons_file.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "test_stores.h"

namespace pellora::meta {
namespace {

using testing_support::NamedBy;

// A file with one season; `season` is the season's JSON object.
std::string fileWith(const std::string& season, const std::string& v = "1") {
  // `v` goes in as raw JSON, so a caller can change its type as well as its value: 1 gives a
  // number, while "1" with its quotes gives a string.
  return R"({"v": )" + v + R"(, "updated": "2027-01-01", "seasons": [)" + season + "]}";
}

// The hyphen in the id and the mixed case in the colour are both allowed, so this season covers
// those two rules wherever it serves as the good one.
const std::string kGoodSeason =
    R"({"id": "spring-fest", "name": "Fest", "palette": {"base": "#A0b1C2"}})";

// The order is checked as well as the content, because the next test picks seasons by index.
// Adding, removing or moving a season means changing both tests.
TEST(BuiltinSeasonsFile, HoldsTheNineSeasonsInOrder) {
  const SeasonsFile& file = builtinSeasonsFile();
  EXPECT_TRUE(isValidSeasonsFile(builtinSeasonsText()));
  EXPECT_EQ(file.updated, "2026-11-28");
  std::vector<std::string> ids;
  for (const Season& s : file.seasons)
    ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"winter", "spring", "summer", "autumn", "newyear",
                                           "halloween", "ramadan", "eid", "eidadha"}));
}

TEST(BuiltinSeasonsFile, SpellsOutEachSeason) {
  const auto& seasons = builtinSeasonsFile().seasons;
  const Season& winter = seasons[0];
  EXPECT_EQ(winter.name, "Winter");
  EXPECT_EQ(winter.kind, "base");
  // The window starts later in the year than it ends, so it runs over New Year: from 1 December
  // through to the end of February.
  EXPECT_EQ(winter.from, "12-01");
  EXPECT_EQ(winter.to, "02-28");
  EXPECT_FALSE(winter.dates.has_value());
  EXPECT_EQ(winter.motif, "snowflake");
  EXPECT_EQ(winter.particles, "snow");
  EXPECT_EQ(winter.tagline, "Snow is falling on brenvo");
  EXPECT_EQ(winter.palette, (Palette{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"}));

  const Season& eid = seasons[7];
  EXPECT_EQ(eid.name, "Eid al-Fitr");
  EXPECT_EQ(eid.kind, "event");
  EXPECT_EQ(eid.motif, "lantern");
  EXPECT_EQ(eid.particles, "lanterns");
  EXPECT_EQ(eid.tagline, "Eid Mubarak!");
  // Eid moves through the solar calendar, so it lists a range for each year where winter has one
  // yearly window. The second range crosses 29 February 2028.
  ASSERT_TRUE(eid.dates.has_value());
  EXPECT_EQ(*eid.dates,
            (std::vector<DateRange>{{"2027-03-09", "2027-03-14"}, {"2028-02-26", "2028-03-02"}}));
  EXPECT_EQ(eid.palette, (Palette{"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}));

  const Season& halloween = seasons[5];
  EXPECT_EQ(halloween.from, "10-20");
  EXPECT_EQ(halloween.to, "11-02");
  EXPECT_EQ(halloween.particles, "bats");
  EXPECT_EQ(halloween.palette.glow, "#ffb347");
}

// One text and the verdict expected on it. `what` labels a failure and, through NamedBy, also
// names the test.
struct ValidityCase {
  const char* what;
  std::string text;
  bool valid;
};

class SeasonsFileValidity : public ::testing::TestWithParam<ValidityCase> {};

// The validator and the parser are held to the same verdict, so a text that passes the check can
// also be read, and one that fails yields no file at all.
TEST_P(SeasonsFileValidity, ChecksOnlyTheVersionIdsNamesAndBaseColours) {
  const ValidityCase& c = GetParam();
  EXPECT_EQ(isValidSeasonsFile(c.text), c.valid) << c.what;
  EXPECT_EQ(parseSeasonsFile(c.text).has_value(), c.valid) << c.what;
}

// Ids have 2 to 24 characters: "w" fails, "x1" passes, and the alphabet up to x (24) passes where
// up to y (25) fails. A colour is a hash and six hex digits; "abcdef1" has the right length of
// seven, so only the missing hash can refuse it, and "#12345g" fails on its last digit alone. A
// name must be text but may be empty. One bad season refuses the whole file, not just itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonsFileValidity,
    ::testing::Values(
        ValidityCase{"one good season", fileWith(kGoodSeason), true},
        ValidityCase{"an empty list", R"({"v": 1, "seasons": []})", true},
        ValidityCase{"no other field is checked",
                     fileWith(R"({"id": "x1", "name": "", "kind": 7, "from": [], "motif": null,
                                  "palette": {"base": "#000000", "deep": "blue"}})"),
                     true},
        ValidityCase{"v as text", fileWith(kGoodSeason, R"("1")"), false},
        ValidityCase{"v 2", fileWith(kGoodSeason, "2"), false},
        ValidityCase{"no v", R"({"seasons": []})", false},
        ValidityCase{"seasons not a list", R"({"v": 1, "seasons": {}})", false},
        ValidityCase{"no seasons", R"({"v": 1})", false},
        ValidityCase{"a capital in an id",
                     fileWith(R"({"id": "Winter", "name": "W", "palette": {"base": "#000000"}})"),
                     false},
        ValidityCase{"an id of one character",
                     fileWith(R"({"id": "w", "name": "W", "palette": {"base": "#000000"}})"),
                     false},
        ValidityCase{"an id of 25 characters",
                     fileWith(R"({"id": "abcdefghijklmnopqrstuvwxy", "name": "W",
                                  "palette": {"base": "#000000"}})"),
                     false},
        ValidityCase{"an id of 24 characters",
                     fileWith(R"({"id": "abcdefghijklmnopqrstuvwx", "name": "W",
                                  "palette": {"base": "#000000"}})"),
                     true},
        ValidityCase{"a number as name",
                     fileWith(R"({"id": "ab", "name": 3, "palette": {"base": "#000000"}})"), false},
        ValidityCase{"three hex digits",
                     fileWith(R"({"id": "ab", "name": "W", "palette": {"base": "#abc"}})"), false},
        ValidityCase{"no hash",
                     fileWith(R"({"id": "ab", "name": "W", "palette": {"base": "abcdef1"}})"),
                     false},
        ValidityCase{"no palette", fileWith(R"({"id": "ab", "name": "W"})"), false},
        ValidityCase{"a season that is not an object", fileWith(R"("winter")"), false},
        ValidityCase{"one bad season among good ones",
                     fileWith(kGoodSeason +
                              R"(, {"id": "ab", "name": "W", "palette": {"base": "#12345g"}})"),
                     false},
        ValidityCase{"a list", R"([1])", false}, ValidityCase{"not JSON", "{v: 1", false},
        ValidityCase{"nothing", "", false}),
    NamedBy<&ValidityCase::what>{});

TEST(SeasonsFileReading, KeepsSeasonsThatLackUncheckedFields) {
  const auto file = parseSeasonsFile(
      fileWith(R"({"id": "ab", "name": "W", "kind": 3, "motif": "kite", "dates": "soon",
                   "palette": {"base": "#000000", "deep": 5}})"));
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->seasons.size(), 1u);
  const Season& s = file->seasons[0];
  // A field of the wrong type reads as empty text instead of dropping the season; the good `motif`
  // beside it is kept.
  EXPECT_EQ(s.kind, "");
  EXPECT_EQ(s.motif, "kite");
  EXPECT_EQ(s.palette.base, "#000000");
  EXPECT_EQ(s.palette.deep, "");
  ASSERT_TRUE(s.dates.has_value());  // dates given, none usable: never current
  EXPECT_TRUE(s.dates->empty());
}

TEST(SeasonsFileReading, DatesLeftEmptyFallBackToTheYearlyWindow) {
  // Each value is pasted in as raw JSON. These four count as no dates at all, unlike "soon" in the
  // test above, which counts as dates given but unusable.
  for (const char* dates : {"null", "false", "0", "\"\""}) {
    const auto file = parseSeasonsFile(fileWith(
        std::string(R"({"id": "ab", "name": "W", "from": "01-01", "to": "01-31", "dates": )") +
        dates + R"(, "palette": {"base": "#000000"}})"));
    ASSERT_TRUE(file.has_value()) << dates;
    EXPECT_FALSE(file->seasons[0].dates.has_value()) << dates;
  }
  const auto listed = parseSeasonsFile(
      fileWith(R"({"id": "ab", "name": "W", "dates": [], "palette": {"base": "#000000"}})"));
  EXPECT_TRUE(listed->seasons[0].dates.has_value()) << "an empty list is given: no window";
}

// An otherwise valid file with a chosen date. Its single season "only" is not among the nine
// built-in ones, so a test can tell from the ids or the count which file was used.
std::string editionOf(const std::string& updated) {
  return R"({"v": 1, "updated": ")" + updated +
         R"(", "seasons": [{"id": "only", "name": "Only", "palette": {"base": "#010203"}}]})";
}

struct ChoiceCase {
  const char* what;
  // Without a value the key is never written, which is the state of a first start.
  std::optional<std::string> stored;
  bool usesStored;
};

class SeasonsFileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SeasonsFileChoice, UsesAValidStoredCopyNoOlderThanTheBuiltInFile) {
  const ChoiceCase& c = GetParam();
  MemoryStore store;
  if (c.stored) store.set(kSeasonsStoreKey, *c.stored);
  const SeasonsFile file = chooseSeasonsFile(store);
  if (c.usesStored) {
    ASSERT_EQ(file.seasons.size(), 1u) << c.what;
    EXPECT_EQ(file.seasons[0].id, "only");
  } else {
    EXPECT_EQ(file.seasons.size(), 9u) << c.what;
    EXPECT_EQ(file.updated, "2026-11-28");
  }
}

// The built-in date is 2026-11-28, so the equal and the one-day-older copy sit on either side of
// the limit. The copy without a date passes the validity check but still loses to the built-in
// file. The invalid copy carries a date far ahead, to show that a newer date does not make up for
// a failed check.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeasonsFileChoice,
    ::testing::Values(ChoiceCase{"no copy", std::nullopt, false},
                      ChoiceCase{"a newer copy", editionOf("2027-01-15"), true},
                      ChoiceCase{"an equal copy", editionOf("2026-11-28"), true},
                      ChoiceCase{"an older copy", editionOf("2026-11-27"), false},
                      ChoiceCase{"a copy without a date", R"({"v": 1, "seasons": []})", false},
                      ChoiceCase{"an invalid copy", R"({"v": "1", "updated": "2030-01-01",
                                                        "seasons": []})",
                                 false},
                      ChoiceCase{"not JSON", "<html>", false}),
    NamedBy<&ChoiceCase::what>{});

TEST(SeasonsRefresh, AcceptsOnlyAStrictlyNewerValidFileAndStoresItFirst) {
  MemoryStore store;
  const SeasonsFile& inUse = builtinSeasonsFile();
  // An equal date is refused here: there is nothing new to take over, although the same text would
  // be used if it were already stored.
  EXPECT_FALSE(acceptSeasonsRefresh(store, inUse, editionOf("2026-11-28")).has_value());
  EXPECT_FALSE(acceptSeasonsRefresh(store, inUse, editionOf("2026-01-01")).has_value());
  EXPECT_FALSE(acceptSeasonsRefresh(store, inUse, "not json").has_value());
  // None of the three refusals may touch the store, or a rejected text could replace a good copy.
  EXPECT_FALSE(store.get(kSeasonsStoreKey).has_value());

  const std::string newer = editionOf("2027-02-01");
  const auto accepted = acceptSeasonsRefresh(store, inUse, newer);
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->updated, "2027-02-01");
  // The text is stored exactly as received, not written out again from the parsed seasons.
  EXPECT_EQ(store.get(kSeasonsStoreKey), newer);
  EXPECT_EQ(chooseSeasonsFile(store).updated, "2027-02-01");  // and at the next start
}

TEST(SeasonsRefresh, IsNotUsedWhenItCannotBeStored) {
  // Inside this namespace `testing` means pellora::meta::testing, which is why the test library's
  // own names are written with a leading `::`. The file offered is valid and newer, so the failed
  // write alone causes the refusal, and the seasons in use cannot get ahead of the stored ones.
  testing::ReadOnlyStore store;
  EXPECT_FALSE(
      acceptSeasonsRefresh(store, builtinSeasonsFile(), editionOf("2027-02-01")).has_value());
}

}  // namespace
}  // namespace pellora::meta
