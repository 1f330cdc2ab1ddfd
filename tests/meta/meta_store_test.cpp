/*
 * Checks how the player's record of gems, items, equipment, daily gifts and season progress is
 * loaded, changed and saved through a key-value store. Most tests put JSON text into an in-memory
 * store, build a MetaStore on it, call its operations, then compare the record in memory with the
 * text written back. The stored text may be damaged, of another version or partly of the wrong
 * types, and each case fixes what survives. Other stores refuse writes or fail reads, to show that
 * play goes on in memory while the stored record stays as it was. The last test works on the text
 * functions directly, without a store.
 */
#include "meta/meta_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "support/case_name.h"
#include "support/unreadable_store.h"
#include "test_stores.h"

namespace pellora::meta {
namespace {

using testing_support::NamedBy;

using nlohmann::json;
// The storage key that a MetaStore built for "pellora" must use. Tests seed and inspect the store
// under it, so a changed key would make them look at the wrong entry.
constexpr const char* kKey = "brenvo.bm.pellora";

// Noon keeps a test moment well inside its local day: eleven hours later it is still the same
// date. value() throws if the text is not a valid day.
TimePoint noon(const std::string& day) {
  return localNoon(day).value();
}

// Parses what is really in the store, past the MetaStore, so a change that was made in memory but
// not saved shows up. With nothing stored it returns a null value.
json storedRecord(KeyValueStore& store) {
  const auto text = store.get(kKey);
  return text ? json::parse(*text) : json();
}

// The track of a 45-day season "spring" (thresholds 10, 25, 45, …).
Track springTrack() {
  CurrentSeason season;
  season.id = "spring";
  season.days = 92;
  return buildTrack(season, gameSlots());
}

TEST(MetaStore, StartsFromTheDefaultsWithNothingStored) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  EXPECT_EQ(store.storageKey(), kKey);
  EXPECT_EQ(store.s(), MetaRecord{});
  EXPECT_EQ(store.s().gems, 0);
  EXPECT_TRUE(store.s().inv.empty());
  EXPECT_EQ(store.s().fx, "auto");
  EXPECT_TRUE(store.dailyReady(noon("2027-01-01")));
  EXPECT_FALSE(kv.get(kKey).has_value()) << "loading writes nothing";
}

TEST(MetaStore, WritesTheFieldsInTheOrderOfTheDefaults) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  EXPECT_TRUE(store.save());
  // The raw text is compared because nlohmann::json sorts object keys when it parses, which would
  // hide a change in the order of the fields.
  EXPECT_EQ(
      *kv.get(kKey),
      R"({"v":1,"gems":0,"inv":[],"eq":{},"fx":"auto","daily":{"last":"","step":0,"total":0},)"
      R"("seasons":{},"pend":0,"synced":false,"seq":0})");
}

// One stored text that cannot be used as a record; what names the case in the test list and in
// failure messages.
struct BadRecordCase {
  const char* what;
  const char* stored;
};

class UnreadableRecords : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(UnreadableRecords, GiveTheDefaultsAndAreReplacedByTheNextSave) {
  MemoryStore kv;
  kv.set(kKey, GetParam().stored);
  MetaStore store(kv, "pellora");
  EXPECT_EQ(store.s(), MetaRecord{}) << GetParam().what;
  // The gift starts from the default 0 and gives 5, so the 900 gems in some of the cases must not
  // leak in. The unknown field "mine" goes as well: unknown fields are carried along from a record
  // that was accepted, not from a rejected one.
  store.give(Reward::ofGems(5));
  EXPECT_EQ(storedRecord(kv)["v"], 1);
  EXPECT_EQ(storedRecord(kv)["gems"], 5);
  EXPECT_FALSE(storedRecord(kv).contains("mine"));
}

// The first four texts are not JSON objects at all. The last three are well-formed objects whose
// "v" is not the number 1, and that alone is enough to reject them.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableRecords,
    ::testing::Values(BadRecordCase{"not JSON", "{gems: 5"}, BadRecordCase{"null", "null"},
                      BadRecordCase{"a list", "[1,2]"}, BadRecordCase{"a number", "12"},
                      BadRecordCase{"version 2", R"({"v":2,"gems":900,"mine":1})"},
                      BadRecordCase{"version as text", R"({"v":"1","gems":900,"mine":1})"},
                      BadRecordCase{"no version", R"({"gems":900,"mine":1})"}),
    NamedBy<&BadRecordCase::what>{});

TEST(MetaStore, OverlaysTheStoredFieldsAndCarriesUnknownOnesAlong) {
  MemoryStore kv;
  // Unknown fields sit at three depths here: "future" and "zz" at the top, "mood" inside daily and
  // "note" inside a season. The daily entry also lacks its total, to show that a partial object is
  // filled up and not thrown away.
  kv.set(kKey, R"({"v":1,"gems":120,"inv":["winter-board"],"eq":{"board":"winter-board"},
                   "fx":"off","daily":{"last":"2027-01-01","step":3,"mood":"sunny"},
                   "seasons":{"winter-2026":{"pts":40,"free":[0,1],"prem":[1],"note":"x"}},
                   "pend":-20,"synced":true,"seq":7,"future":{"a":[1,2]},"zz":"last"})");
  MetaStore store(kv, "pellora");
  const MetaRecord& r = store.s();
  EXPECT_EQ(r.gems, 120);
  EXPECT_EQ(r.inv, std::vector<std::string>{"winter-board"});
  EXPECT_EQ(r.eq.at("board"), "winter-board");
  EXPECT_EQ(r.fx, "off");
  EXPECT_EQ(r.daily.last, "2027-01-01");
  EXPECT_EQ(r.daily.step, 3);
  EXPECT_EQ(r.daily.total, 0) << "a daily without total keeps last and step";
  EXPECT_EQ(r.seasons.at("winter-2026").pts, 40);
  EXPECT_EQ(r.seasons.at("winter-2026").prem, std::vector<long long>{1});
  EXPECT_EQ(r.pend, -20);
  EXPECT_TRUE(r.synced);
  EXPECT_EQ(r.seq, 7);

  // Nothing has changed since loading, so this save shows what a plain round trip does to the
  // text.
  store.save();
  const json written = storedRecord(kv);
  EXPECT_EQ(written["future"], json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(written["zz"], "last");
  EXPECT_EQ(written["daily"]["mood"], "sunny");
  EXPECT_EQ(written["daily"]["total"], 0);
  EXPECT_EQ(written["seasons"]["winter-2026"]["note"], "x");
  EXPECT_EQ(written["seasons"]["winter-2026"]["free"], json::parse("[0,1]"));
  EXPECT_EQ(readMetaRecord(*kv.get(kKey)), r) << "what is written reads back the same";
}

// A field of the wrong type and the check of what loading makes of it.
struct WrongTypeCase {
  const char* what;
  const char* fields;  // spliced into a record of v 1
  std::function<void(const MetaRecord&)> check;
};

class WrongTypes : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(WrongTypes, CountAsAbsentKeepTheRestAndAreWrittenBackSound) {
  const WrongTypeCase& c = GetParam();
  MemoryStore kv;
  // Gives for example {"v":1,"seq":4,"gems":"500"}. The sound seq beside the bad field shows that
  // one bad value does not cost the player the rest of the record.
  kv.set(kKey, std::string(R"({"v":1,"seq":4,)") + c.fields + "}");
  MetaStore store(kv, "pellora");
  EXPECT_EQ(store.s().seq, 4) << c.what;
  c.check(store.s());
  // Every operation still works on such a record and writes it back in its proper form.
  store.give(Reward::ofGems(10));
  store.addPoints("winter-2026", 3);
  store.claimDaily(noon("2027-01-02"));
  const MetaRecord again = readMetaRecord(*kv.get(kKey));
  // Memory and stored text must agree after the three operations; a repair made in memory alone
  // would come back wrong at the next start.
  EXPECT_EQ(again, store.s()) << c.what;
  const json written = storedRecord(kv);
  EXPECT_TRUE(written["gems"].is_number_integer()) << c.what;
  EXPECT_TRUE(written["inv"].is_array()) << c.what;
  // Entries dropped on loading must not return on saving, so each remaining id has to be text.
  for (const auto& id : written["inv"])
    EXPECT_TRUE(id.is_string()) << c.what;
  for (const auto& [key, entry] : written["seasons"].items()) {
    EXPECT_TRUE(entry["pts"].is_number_integer()) << c.what;
    // Negative points were raised to 0 on loading, and that corrected number is what gets written.
    EXPECT_GE(entry["pts"].get<long long>(), 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrongTypes,
    ::testing::Values(
        WrongTypeCase{"gems as text", R"("gems":"500")",
                      [](const MetaRecord& r) { EXPECT_EQ(r.gems, 0); }},
        WrongTypeCase{
            "inv holding numbers", R"("inv":[3,"candy-board",null,{"a":1}])",
            [](const MetaRecord& r) { EXPECT_EQ(r.inv, std::vector<std::string>{"candy-board"}); }},
        WrongTypeCase{"inv not a list", R"("inv":"candy-board")",
                      [](const MetaRecord& r) { EXPECT_TRUE(r.inv.empty()); }},
        WrongTypeCase{"eq not a map of text", R"("eq":{"board":7,"sparkle":"candy-sparkle"})",
                      [](const MetaRecord& r) {
                        // Entries are judged one by one: the board with the number 7 is dropped,
                        // while the sparkle beside it stays.
                        EXPECT_EQ(r.eq.size(), 1u);
                        EXPECT_EQ(r.eq.at("sparkle"), "candy-sparkle");
                      }},
        WrongTypeCase{"season entries that are not objects",
                      R"("seasons":{"a-2026":5,"b-2026":{"pts":12},"c-2026":[1]})",
                      [](const MetaRecord& r) {
                        // The entries 5 and [1] are dropped instead of becoming empty seasons,
                        // which leaves b-2026 alone.
                        EXPECT_EQ(r.seasons.size(), 1u);
                        EXPECT_EQ(r.seasons.at("b-2026").pts, 12);
                      }},
        WrongTypeCase{"negative points", R"("seasons":{"b-2026":{"pts":-40,"free":[0]}})",
                      [](const MetaRecord& r) {
                        // The points are raised to 0, but the list of claimed tiers stays, so a
                        // reward already taken is not offered again.
                        EXPECT_EQ(r.seasons.at("b-2026").pts, 0);
                        EXPECT_EQ(r.seasons.at("b-2026").free, std::vector<long long>{0});
                      }},
        WrongTypeCase{"fractional points", R"("seasons":{"b-2026":{"pts":12.75}})",
                      [](const MetaRecord& r) { EXPECT_EQ(r.seasons.at("b-2026").pts, 12); }},
        WrongTypeCase{"points as text", R"("seasons":{"b-2026":{"pts":"99"}})",
                      [](const MetaRecord& r) { EXPECT_EQ(r.seasons.at("b-2026").pts, 0); }},
        WrongTypeCase{"tier lists holding text",
                      R"("seasons":{"b-2026":{"pts":30,"free":["0",1,2.5,3.0],"prem":"1"}})",
                      [](const MetaRecord& r) {
                        // A tier must be a whole number: "0" and 2.5 are dropped, while 1 and 3.0
                        // stay. This differs from points, where 12.75 is cut to 12.
                        EXPECT_EQ(r.seasons.at("b-2026").free, (std::vector<long long>{1, 3}));
                        EXPECT_TRUE(r.seasons.at("b-2026").prem.empty());
                      }},
        WrongTypeCase{"daily fields of the wrong type",
                      R"("daily":{"last":20270101,"step":"2","total":null})",
                      [](const MetaRecord& r) { EXPECT_EQ(r.daily, DailyState{}); }},
        WrongTypeCase{"daily not an object", R"("daily":"2027-01-01")",
                      [](const MetaRecord& r) { EXPECT_EQ(r.daily, DailyState{}); }},
        WrongTypeCase{"fx, pend and synced of the wrong type",
                      R"("fx":false,"pend":"lots","synced":"yes")",
                      [](const MetaRecord& r) {
                        // Each field falls back to its own default. The text "yes" is not read as
                        // true, nor false as "off".
                        EXPECT_EQ(r.fx, "auto");
                        EXPECT_EQ(r.pend, 0);
                        EXPECT_FALSE(r.synced);
                      }},
        WrongTypeCase{"gems beyond any integer", R"("gems":1e300,"pend":-1e300)",
                      [](const MetaRecord& r) {
                        // Numbers too large for the type stop at its limits. Converting such a
                        // double straight to long long would be undefined behaviour in C++.
                        EXPECT_EQ(r.gems, std::numeric_limits<long long>::max());
                        EXPECT_EQ(r.pend, std::numeric_limits<long long>::min());
                      }}),
    NamedBy<&WrongTypeCase::what>{});

TEST(MetaStoreWallet, GivesGemsAndItemsOnce) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  store.give(Reward::ofGems(20));
  EXPECT_EQ(store.s().gems, 20);
  // Pending gems move together with the balance when gems are given.
  EXPECT_EQ(store.s().pend, 20);
  store.give(Reward::ofItem("candy-board"));
  store.give(Reward::ofItem("candy-board"));
  // The second gift of the same item adds no second entry, so inv can be treated as a set.
  EXPECT_EQ(store.s().inv, std::vector<std::string>{"candy-board"});
  EXPECT_TRUE(store.owns("candy-board"));
  // Ownership compares the whole id; the beginning of an owned id does not count.
  EXPECT_FALSE(store.owns("candy"));
  EXPECT_EQ(storedRecord(kv)["inv"], json::parse(R"(["candy-board"])"));
  EXPECT_EQ(storedRecord(kv)["pend"], 20);
}

TEST(MetaStoreWallet, SpendsOnlyWhatItHolds) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  store.give(Reward::ofGems(349));
  // The whole stored text is kept for comparison, so that a refused purchase which changed some
  // other field, such as pend, would also be noticed.
  const std::string before = *kv.get(kKey);
  EXPECT_FALSE(store.spend(350));
  EXPECT_EQ(store.s().gems, 349);
  EXPECT_EQ(*kv.get(kKey), before);
  EXPECT_FALSE(store.spend(-10)) << "a negative price never pays the player";
  EXPECT_EQ(store.s().gems, 349);

  store.give(Reward::ofGems(1));
  // A price equal to the balance is allowed: 349 + 1 pays exactly 350 and leaves 0.
  EXPECT_TRUE(store.spend(350));
  EXPECT_EQ(store.s().gems, 0);
  EXPECT_EQ(store.s().pend, 0);
  EXPECT_EQ(storedRecord(kv)["gems"], 0);
}

TEST(MetaStoreWallet, PendingGemsGoNegativeAfterSpendingGemsSyncedBefore) {
  MemoryStore kv;
  kv.set(kKey, R"({"v":1,"gems":500,"pend":0,"synced":true})");
  MetaStore store(kv, "pellora");
  EXPECT_TRUE(store.spend(300));
  EXPECT_EQ(store.s().gems, 200);
  // A purchase lowers pend by its price even below zero: 0 - 300 gives -300. Clamping it at 0
  // would lose the purchase from the pending count.
  EXPECT_EQ(store.s().pend, -300);
}

TEST(MetaStoreWallet, NeverOverflows) {
  MemoryStore kv;
  // Both numbers are 807 below the largest long long, so a gift of 5000 would overflow if it were
  // simply added. The sum stops at the limit instead.
  kv.set(kKey, R"({"v":1,"gems":9223372036854775000,"pend":9223372036854775000})");
  MetaStore store(kv, "pellora");
  store.give(Reward::ofGems(5000));
  EXPECT_EQ(store.s().gems, std::numeric_limits<long long>::max());
  EXPECT_EQ(store.s().pend, std::numeric_limits<long long>::max());
  // A negative gift is ignored, so give cannot be used to take gems away.
  store.give(Reward::ofGems(-50));
  EXPECT_EQ(store.s().gems, std::numeric_limits<long long>::max());
  EXPECT_TRUE(store.spend(std::numeric_limits<long long>::max()));
  EXPECT_EQ(store.s().gems, 0);
}

TEST(MetaStore, EquipsAndUnequipsWithoutTouchingTheEffectChoice) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  store.equip("board", "aurora-board");
  EXPECT_EQ(store.s().eq.at("board"), "aurora-board");
  EXPECT_EQ(storedRecord(kv)["eq"]["board"], "aurora-board");
  // An empty optional removes the slot from the map; the stored "eq" is an empty object
  // afterwards, not one with a null board.
  store.equip("board", std::nullopt);
  EXPECT_EQ(store.s().eq.count("board"), 0u);
  EXPECT_EQ(storedRecord(kv)["eq"], json::object());
  EXPECT_EQ(store.s().fx, "auto");
}

TEST(MetaStore, KeepsTheRecordInMemoryWhenTheStoreRefusesWrites) {
  // Reads work here and writes are refused, so the record is seeded through inner, past the
  // refusal.
  testing::ReadOnlyStore kv;
  kv.inner.set(kKey, R"({"v":1,"gems":40})");
  MetaStore store(kv, "pellora");
  store.give(Reward::ofGems(10));
  EXPECT_EQ(store.s().gems, 50);
  // The gift itself went through in memory; the refusal is reported by the result of save. The
  // store still holds 40 gems while the player sees 50.
  EXPECT_FALSE(store.save());
  EXPECT_EQ(readMetaRecord(*kv.get(kKey)).gems, 40);
}

// A read that fails (the file held by another program, an I/O error) is not an absent
// record: whatever the player does next, the defaults in memory are never saved over it.
TEST(MetaStore, ARecordThatCouldNotBeReadIsNeverWrittenOver) {
  const std::string stored =
      R"({"v":1,"gems":940,"inv":["winter-board"],"daily":{"last":"2026-12-01","step":3}})";
  // Each case changes the record in a different way that would normally save it. Checks inside the
  // lambdas make sure that the change itself succeeded, since a refused one would prove nothing.
  const struct {
    const char* what;
    std::function<void(MetaStore&)> change;
  } cases[] = {
      {"a gift", [](MetaStore& m) { m.give(Reward::ofGems(10)); }},
      {"an item", [](MetaStore& m) { m.give(Reward::ofItem("aurora-board")); }},
      {"the daily gift", [](MetaStore& m) { EXPECT_TRUE(m.claimDaily(noon("2027-01-02"))); }},
      {"an equip", [](MetaStore& m) { m.equip("board", "aurora-board"); }},
      {"season points", [](MetaStore& m) { m.addPoints("spring-2026", 30); }},
      {"a claim",
       [](MetaStore& m) {
         // The defaults hold no points, so 30 are added first to pass the first threshold of 10;
         // otherwise the claim would be refused.
         m.addPoints("spring-2026", 30);
         EXPECT_TRUE(m.claim("spring-2026", springTrack(), 0, false));
       }},
      {"a spend",
       [](MetaStore& m) {
         // The default balance is 0, so there must be a gift before anything can be spent.
         m.give(Reward::ofGems(20));
         EXPECT_TRUE(m.spend(5));
       }},
      {"a direct save", [](MetaStore& m) { EXPECT_FALSE(m.save()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::UnreadableStore kv;
    kv.inner.set(kKey, stored);
    MetaStore store(kv, "pellora");
    EXPECT_TRUE(store.readFailed());
    EXPECT_EQ(store.s(), MetaRecord{}) << "play goes on from the defaults";
    c.change(store);
    // Two checks: the text is unchanged, and no write was counted either, so a write of the same
    // text would fail too.
    EXPECT_EQ(kv.inner.get(kKey), stored);
    EXPECT_EQ(kv.writes, 0);
  }
}

TEST(MetaStore, SavesAgainOnceTheRecordHasBeenRead) {
  testing_support::UnreadableStore kv;
  kv.inner.set(kKey, R"({"v":1,"gems":940})");
  MetaStore store(kv, "pellora");
  store.give(Reward::ofGems(10));
  // Working reads are not enough by themselves: load must run again to fetch the real record and
  // clear the failed state before saving resumes.
  kv.failReads = false;
  EXPECT_EQ(store.load().gems, 940);
  EXPECT_FALSE(store.readFailed());
  store.give(Reward::ofGems(10));
  // 940 + 10, not 960: the gift made while the record could not be read lived in memory alone and
  // was replaced by the load.
  EXPECT_EQ(storedRecord(kv.inner)["gems"], 950);

  // An absent record is no failure: the first save writes it.
  testing_support::UnreadableStore empty;
  empty.failReads = false;
  MetaStore fresh(empty, "pellora");
  EXPECT_FALSE(fresh.readFailed());
  fresh.give(Reward::ofGems(10));
  EXPECT_EQ(storedRecord(empty.inner)["gems"], 10);
}

TEST(MetaStorePoints, RoundsHalvesUpAndIgnoresNegativeAmounts) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  // A negative amount adds nothing, yet the season entry is created and saved with 0 points.
  EXPECT_EQ(store.addPoints("spring-2026", -1), 0);
  EXPECT_EQ(storedRecord(kv)["seasons"]["spring-2026"]["pts"], 0) << "still saved";
  EXPECT_EQ(store.addPoints("winter-2026", 2.5), 3);
  // The total stays a whole number: 3 and 2.4 give 5, and the remaining 0.4 is not carried over to
  // the next call.
  EXPECT_EQ(store.addPoints("winter-2026", 2.4), 5);
  EXPECT_EQ(store.addPoints("winter-2026", -4), 5);
  EXPECT_EQ(storedRecord(kv)["seasons"]["winter-2026"]["pts"], 5);
  EXPECT_EQ(store.addPoints("winter-2027", 1), 1) << "another year starts again";
}

TEST(MetaStorePoints, ANewSeasonEntryIsWrittenWithTheNextSave) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  // Puts a record in the store first, so that the check after season has something to look in.
  store.save();
  // Asking for a season creates its entry in memory without saving, so a read like this changes
  // the record but writes nothing by itself.
  EXPECT_EQ(store.season("spring-2027").pts, 0);
  EXPECT_FALSE(storedRecord(kv)["seasons"].contains("spring-2027"));
  store.save();
  EXPECT_TRUE(storedRecord(kv)["seasons"].contains("spring-2027"));
}

TEST(MetaStoreTrack, ListsClaimableRewardsFreeBeforePremium) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  const Track track = springTrack();
  // 25 points reach tiers 0 and 1, with thresholds 10 and 25. The free reward of tier 0 is claimed
  // next and that tier has no premium one, which leaves the two rewards of tier 1.
  store.addPoints("spring-2027", 25);
  ASSERT_TRUE(store.claim("spring-2027", track, 0, false).has_value());
  EXPECT_EQ(store.claimable("spring-2027", track),
            (std::vector<ClaimableReward>{{1, false}, {1, true}}));
  // A season without points has nothing to claim, though the same track is passed in.
  EXPECT_TRUE(store.claimable("summer-2027", track).empty());
}

TEST(MetaStoreTrack, ClaimsEachReachedRewardOnce) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  const Track track = springTrack();
  EXPECT_FALSE(store.claim("spring-2027", track, 0, false).has_value()) << "not reached yet";
  store.addPoints("spring-2027", 25);
  // Tiers count from 0, so index 1 is the 25-point tier, and exactly 25 points are enough. The
  // premium reward can be taken before the free one.
  EXPECT_EQ(store.claim("spring-2027", track, 1, true), Reward::ofItem("spring-board-deluxe"));
  EXPECT_FALSE(store.claim("spring-2027", track, 1, true).has_value());
  EXPECT_TRUE(store.owns("spring-board-deluxe"));
  // The free and premium rewards of a tier are tracked apart, so taking one leaves the other open.
  EXPECT_EQ(store.claim("spring-2027", track, 1, false), Reward::ofGems(20));
  EXPECT_FALSE(store.claim("spring-2027", track, 1, false).has_value());
  EXPECT_EQ(store.s().gems, 20);
  EXPECT_FALSE(store.claim("spring-2027", track, 0, true).has_value()) << "tier 1 has no premium";
  EXPECT_FALSE(store.claim("spring-2027", track, 2, false).has_value()) << "45 points needed";
  // A negative index gives an empty result and must not reach into the list of tiers.
  EXPECT_FALSE(store.claim("spring-2027", track, -1, false).has_value());
  EXPECT_FALSE(store.claim("spring-2027", track, 10, false).has_value());
  const json progress = storedRecord(kv)["seasons"]["spring-2027"];
  // Both lists hold the tier index 1; the refused claims left no trace in either.
  EXPECT_EQ(progress["free"], json::parse("[1]"));
  EXPECT_EQ(progress["prem"], json::parse("[1]"));
}

TEST(MetaStoreDaily, GivesTheWeeklyCycleOnePerLocalDay) {
  MemoryStore kv;
  MetaStore store(kv, "pellora");
  // The days have gaps of several days and weeks on purpose: the gift depends on how many were
  // claimed before, so a missed day does not start the cycle again.
  const std::vector<std::string> days{"2027-01-01", "2027-01-02", "2027-01-05", "2027-01-06",
                                      "2027-02-01", "2027-02-02", "2027-03-10", "2027-03-11"};
  const std::vector<long long> gifts{10, 15, 20, 25, 30, 40, 60, 10};
  long long gems = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_TRUE(store.dailyReady(noon(days[i])));
    EXPECT_EQ(store.claimDaily(noon(days[i])), Reward::ofGems(gifts[i])) << days[i];
    // Noon plus eleven hours is 23:00 on the same day, so the gift stays closed until the date
    // changes, not for a fixed number of hours.
    EXPECT_FALSE(store.dailyReady(noon(days[i]) + std::chrono::hours(11)));
    EXPECT_FALSE(store.claimDaily(noon(days[i]) + std::chrono::hours(11)).has_value());
    gems += gifts[i];
  }
  EXPECT_EQ(store.s().gems, gems);
  EXPECT_EQ(store.s().daily.total, 8);
  // Eight claims in a cycle of seven leave step at 8 - 7 = 1, while total keeps counting and
  // stands at 8.
  EXPECT_EQ(store.s().daily.step, 1);
  EXPECT_EQ(store.s().daily.last, "2027-03-11");
  EXPECT_EQ(storedRecord(kv)["daily"], json::parse(R"({"last":"2027-03-11","step":1,"total":8})"));
}

TEST(MetaStoreDaily, TakesAStepOutOfRangeModuloTheWeek) {
  MemoryStore kv;
  // A step of -1 must wrap to 6, the last gift of the week with 60 gems, after which the step goes
  // on to 0. The % operator of C++ alone would leave -1, an index outside the list.
  kv.set(kKey, R"({"v":1,"daily":{"last":"","step":-1,"total":3}})");
  MetaStore store(kv, "pellora");
  EXPECT_EQ(store.claimDaily(noon("2027-01-01")), Reward::ofGems(60));
  EXPECT_EQ(store.s().daily.step, 0);
}

// A value nested a hundred thousand deep anywhere in the stored record (a field this game
// does not know, or one of the wrong type) is cut while the record is read: reading and writing
// it back never crash, and the rest of the record stays.
TEST(MetaRecordText, ValuesNestedHundredsOfThousandsDeepAreCutAndTheRestStays) {
  // Builds 100,000 opening and as many closing brackets. A reader or writer that calls itself once
  // per level could run out of stack on it.
  std::string deep;
  for (int i = 0; i < 100'000; ++i)
    deep += "[";
  for (int i = 0; i < 100'000; ++i)
    deep += "]";
  // "x" stands for a field the record does not know; the others are known fields that now hold a
  // list of the wrong shape. Both kinds take different ways through the reader.
  for (const char* field : {"x", "inv", "eq", "daily", "seasons", "pend"}) {
    SCOPED_TRACE(field);
    std::string stored = R"({"v":1,"gems":40,")";
    stored.append(field).append("\":").append(deep).append("}");
    const MetaRecord record = readMetaRecord(stored);
    EXPECT_EQ(record.gems, 40);
    const std::string written = writeMetaRecord(record);
    // The nested value alone has 200,000 characters, so a text below 1000 shows that it was cut
    // and not carried along as an unknown field.
    EXPECT_LT(written.size(), 1000u);
    // The cut happens once: the shortened text reads back as the same record, so further saves do
    // not change it again.
    EXPECT_EQ(readMetaRecord(written), record);
  }
}

}  // namespace
}  // namespace pellora::meta
