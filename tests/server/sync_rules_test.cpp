#include "sync_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora::service {
namespace {

SyncCall call(std::int64_t seq, std::int64_t delta, bool join = false) {
  SyncCall c;
  c.game = "pellora";
  c.device = "dev000000001";
  c.seq = seq;
  c.delta = delta;
  c.join = join;
  return c;
}

struct Step {
  std::int64_t seq;
  std::int64_t delta;
  bool join;
  std::int64_t gems;  // wallet after the step
};

struct Story {
  const char* what;
  std::int64_t startGems;
  DeviceMark startMark;
  std::vector<Step> steps;
};

// One device's syncs against one account, step by step.
TEST(SyncRules, WalletDeltasCountExactlyOnce) {
  const Story stories[] = {
      {"first sync brings 25 gems", 0, {}, {{1, 25, false, 25}}},
      {"gain 10, spend 4: delta 6", 25, {1, 25}, {{2, 6, false, 31}}},
      {"answer lost, same seq with 2 more gems counts the difference",
       25,
       {1, 25},
       {{2, 6, false, 31}, {2, 8, false, 33}}},
      {"the same seq with the same delta changes nothing",
       0,
       {},
       {{1, 25, false, 25}, {1, 25, false, 25}, {1, 25, false, 25}}},
      {"an older seq changes nothing", 40, {5, 3}, {{4, 100, false, 40}, {6, 1, false, 41}}},
      {"the wallet never goes below 0", 3, {1, 3}, {{2, -10, false, 0}}},
      {"a replay after clamping takes back only what was applied",
       3,
       {1, 3},
       {{2, -10, false, 0}, {2, -1, false, 2}}},
      {"a take-over starts the numbering afresh",
       50,
       {9, 5},
       {{1, 20, true, 70}, {1, 20, true, 70}, {2, 5, false, 75}}},
      {"a negative delta after a take-over takes gems back", 70, {1, 20}, {{2, -15, false, 55}}},
  };
  for (const auto& story : stories) {
    Account account;
    account.gems = story.startGems;
    DeviceMark mark = story.startMark;
    for (const auto& step : story.steps) {
      applySync(account, mark, call(step.seq, step.delta, step.join));
      EXPECT_EQ(account.gems, step.gems) << story.what << " at seq " << step.seq;
    }
  }
}

TEST(SyncRules, SeqStepsFollowTheDevicesLastNumber) {
  const DeviceMark mark{5, 10};
  EXPECT_EQ(seqStep(mark, call(6, 0)), SeqStep::fresh);
  EXPECT_EQ(seqStep(mark, call(5, 0)), SeqStep::replay);
  EXPECT_EQ(seqStep(mark, call(4, 0)), SeqStep::stale);
  EXPECT_EQ(seqStep(mark, call(1, 0, true)), SeqStep::fresh);
  EXPECT_EQ(seqStep(DeviceMark{1, 10}, call(1, 0, true)), SeqStep::replay);
  EXPECT_EQ(seqStep(DeviceMark{}, call(1, 0)), SeqStep::fresh);
}

TEST(SyncRules, TwoDevicesEachCountTheirOwnDeltas) {
  Account account;
  DeviceMark phone;
  DeviceMark laptop;
  applySync(account, phone, call(1, 30));
  applySync(account, laptop, call(1, 12));  // the same number on another device is new
  applySync(account, phone, call(2, -5));
  applySync(account, laptop, call(1, 14));  // laptop's answer was lost: 14 replaces 12
  EXPECT_EQ(account.gems, 30 + 14 - 5);
  EXPECT_EQ(phone, (DeviceMark{2, -5}));
  EXPECT_EQ(laptop, (DeviceMark{1, 14}));
}

TEST(SyncRules, ItemsAreAUnionOfWellFormedIdentifiers) {
  Account account;
  account.inv = {"winter-board", "fx-eid"};
  DeviceMark mark;
  SyncCall c = call(1, 0);
  c.inv = {"fx-eid", "winter-sparkle-deluxe", "Winter-Board", "bad item", "-x", "a--b", "x",
           "../etc", "winter-sparkle-deluxe", "fx-eid-gold"};
  applySync(account, mark, c);
  EXPECT_EQ(account.inv, (std::vector<std::string>{"winter-board", "fx-eid",
                                                   "winter-sparkle-deluxe", "fx-eid-gold"}));
}

TEST(SyncRules, ItemsStopAtTheBound) {
  Account account;
  DeviceMark mark;
  SyncCall c = call(1, 0);
  for (std::size_t i = 0; i < kMaxItems + 10; ++i)
    c.inv.push_back("item-" + std::to_string(i));
  applySync(account, mark, c);
  EXPECT_EQ(account.inv.size(), kMaxItems);
  EXPECT_EQ(account.inv.back(), "item-" + std::to_string(kMaxItems - 1));
}

TEST(SyncRules, SeasonsMergePointsAsMaximumAndTiersAsUnion) {
  Account account;
  account.seasons["winter-2026"] = {40, {0, 2}, {1}};
  account.seasons["autumn-2026"] = {90, {0}, {}};
  DeviceMark mark;
  SyncCall c = call(1, 0);
  c.seasons["winter-2026"] = {25, {2, 1, 12, -1, 1}, {1, 3, 10}};
  c.seasons["newyear-2026"] = {7, {0}, {}};
  c.seasons["Bad Key"] = {99, {0}, {}};
  c.seasons["winter"] = {99, {0}, {}};
  applySync(account, mark, c);
  EXPECT_EQ(account.seasons.size(), 3u);
  EXPECT_EQ(account.seasons["winter-2026"], (SeasonProgress{40, {0, 2, 1}, {1, 3}}));
  EXPECT_EQ(account.seasons["autumn-2026"], (SeasonProgress{90, {0}, {}}));
  EXPECT_EQ(account.seasons["newyear-2026"], (SeasonProgress{7, {0}, {}}));
}

TEST(SyncRules, DailyGiftKeepsTheLaterClaim) {
  struct Case {
    const char* what;
    DailyGift ours;
    DailyGift theirs;
    DailyGift result;
  };
  const Case cases[] = {
      {"later claim wins", {"2026-12-01", 3, 10}, {"2026-12-02", 4, 11}, {"2026-12-02", 4, 11}},
      {"earlier claim loses", {"2026-12-02", 4, 11}, {"2026-12-01", 3, 10}, {"2026-12-02", 4, 11}},
      {"same day keeps ours, even with another step",
       {"2026-12-02", 4, 11},
       {"2026-12-02", 6, 13},
       {"2026-12-02", 4, 11}},
      {"never claimed there", {"2026-12-02", 4, 11}, {"", 0, 0}, {"2026-12-02", 4, 11}},
      {"never claimed here", {"", 0, 0}, {"2026-11-30", 1, 1}, {"2026-11-30", 1, 1}},
  };
  for (const auto& c : cases) {
    Account account;
    account.daily = c.ours;
    DeviceMark mark;
    SyncCall sync = call(1, 0);
    sync.daily = c.theirs;
    applySync(account, mark, sync);
    EXPECT_EQ(account.daily, c.result) << c.what;
  }
}

TEST(SyncRules, AStaleSyncMergesNothing) {
  Account account;
  account.gems = 10;
  DeviceMark mark{3, 10};
  SyncCall c = call(2, 50);
  c.inv = {"fx-eid"};
  c.seasons["winter-2026"] = {5, {0}, {}};
  c.daily = DailyGift{"2026-12-02", 1, 1};
  const Account before = account;
  applySync(account, mark, c);
  EXPECT_EQ(account, before);
  EXPECT_EQ(mark, (DeviceMark{3, 10}));
}

TEST(SyncRules, IdentifierShapes) {
  for (const char* id : {"winter-board-night", "fx-eid-gold", "ab", "a1-b2"}) {
    EXPECT_TRUE(looksLikeItemId(id)) << id;
  }
  for (const char* id : {"", "a", "-ab", "ab-", "a--b", "A-b", "a b", "a_b", "a/b"}) {
    EXPECT_FALSE(looksLikeItemId(id)) << id;
  }
  for (const char* key : {"winter-2026", "newyear-2026", "eid-al-fitr-2027", "ab-0000"}) {
    EXPECT_TRUE(looksLikeSeasonKey(key)) << key;
  }
  for (const char* key : {"winter", "w-2026", "winter-26", "Winter-2026", "winter-2026x",
                          "winter_2026", "abcdefghijklmnopqrstuvwxy-2026"}) {
    EXPECT_FALSE(looksLikeSeasonKey(key)) << key;
  }
}

}  // namespace
}  // namespace pellora::service
