/*
 * Checks how a device's sync is merged into an account, without a server or storage. applySync
 * changes three things the caller holds: the account, the device's mark on the key and the
 * device's most recent sync. The tests therefore reuse these objects from call to call, and the
 * order of the calls is part of each case. The step it returns tells whether the delta was counted
 * in full (fresh, renumbered) or only as a difference from the one counted before (replay).
 */
#include "sync_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora::service {
namespace {

// The game and device are fixed, since the merge is told apart by the mark, the last sync and the
// key hash passed beside the call.
SyncCall call(std::int64_t seq, std::int64_t delta, bool join = false) {
  SyncCall c;
  c.game = "pellora";
  c.device = "dev000000001";
  c.seq = seq;
  c.delta = delta;
  c.join = join;
  return c;
}

constexpr const char* kKey = "key-hash-one";

// What the service keeps of one device: its mark on the key and its most recent sync.
struct Device {
  DeviceMark mark;
  LastSync last;
  // Passes the same mark and last sync each time, so every call sees what the previous one left
  // behind.
  SeqStep sync(Account& account, const SyncCall& c, const std::string& keyHash = kKey) {
    return applySync(account, mark, last, keyHash, c);
  }
};

struct Step {
  std::int64_t seq;
  std::int64_t delta;
  bool join;
  std::int64_t gems;  // wallet after the step
};

// The starting mark is {seq, delta}: the last number the device used and the delta counted for it.
// A zero seq stands for a device that has not synced yet.
struct Story {
  const char* what;
  std::int64_t startGems;
  DeviceMark startMark;
  std::vector<Step> steps;
};

// One device's syncs against one account, step by step.
TEST(SyncRules, WalletDeltasCountExactlyOnce) {
  // A replay adds the new delta minus the one in the mark: 25 + 6 = 31, then the same seq with 8
  // gives 31 - 6 + 8 = 33. After clamping, the mark must hold what was really applied: 3 with
  // delta -10 becomes 0, so -3 was applied, and a replay with -1 gives 0 + 3 - 1 = 2.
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
      {"a reset record numbers afresh: its lower seq is a new sync",
       0,
       {},
       {{1, 10, false, 10},
        {2, 10, false, 20},
        {3, 10, false, 30},
        {1, 7, false, 37},
        {2, 4, false, 41}}},
      {"a renumbered sync sent again after a lost answer counts once",
       40,
       {5, 3},
       {{1, 7, false, 47}, {1, 9, false, 49}, {2, 1, false, 50}}},
      {"the wallet never goes below 0", 3, {1, 3}, {{2, -10, false, 0}}},
      {"a replay after clamping takes back only what was applied",
       3,
       {1, 3},
       {{2, -10, false, 0}, {2, -1, false, 2}}},
      {"a take-over starts the numbering afresh",
       50,
       {9, 5},
       {{1, 20, true, 70}, {1, 20, true, 70}, {2, 5, false, 75}}},
      {"a take-over after a normal sync of the same number is new",
       25,
       {1, 25},
       {{1, 25, true, 50}, {1, 26, true, 51}}},
      {"a negative delta after a take-over takes gems back", 70, {1, 20}, {{2, -15, false, 55}}},
  };
  for (const auto& story : stories) {
    Account account;
    account.gems = story.startGems;
    Device device{story.startMark, {}};
    // A device with a mark also needs a matching normal last sync. Without it, the story of a
    // take-over following a normal sync would not test that the two are told apart.
    if (story.startMark.seq > 0) device.last = {kKey, story.startMark.seq, false};
    for (const auto& step : story.steps) {
      device.sync(account, call(step.seq, step.delta, step.join));
      EXPECT_EQ(account.gems, step.gems) << story.what << " at seq " << step.seq;
    }
  }
}

// Shows the two ways of comparing. A normal sync is judged by its number against the mark: higher
// is fresh, equal is replay, lower is renumbered. A take-over is a replay only when the last sync
// was also a take-over, with the same number and under the same key; otherwise it is fresh,
// whatever the mark says.
TEST(SyncRules, SeqStepsFollowTheDevicesLastNumberAndLastSync) {
  const LastSync lastNormal{kKey, 5, false};
  const LastSync lastTakeOver{kKey, 1, true};
  const LastSync elsewhere{"key-hash-two", 1, true};
  const LastSync normalOne{kKey, 1, false};
  const LastSync none;
  struct Case {
    const char* what;
    DeviceMark mark;
    LastSync last;
    SyncCall call;
    SeqStep step;
  };
  const Case cases[] = {
      {"higher", {5, 10}, lastNormal, call(6, 0), SeqStep::fresh},
      {"the same", {5, 10}, lastNormal, call(5, 0), SeqStep::replay},
      {"lower", {5, 10}, lastNormal, call(4, 0), SeqStep::renumbered},
      {"first ever", {}, none, call(1, 0), SeqStep::fresh},
      {"take-over of a key never synced", {}, elsewhere, call(1, 0, true), SeqStep::fresh},
      {"take-over below the mark", {5, 10}, lastNormal, call(1, 0, true), SeqStep::fresh},
      {"the same take-over again", {1, 10}, lastTakeOver, call(1, 0, true), SeqStep::replay},
      {"take-over after a normal sync numbered 1",
       {1, 10},
       normalOne,
       call(1, 0, true),
       SeqStep::fresh},
      {"taking a key back after another take-over",
       {1, 10},
       elsewhere,
       call(1, 0, true),
       SeqStep::fresh},
      {"a normal sync after the device's take-over elsewhere keeps its mark",
       {5, 10},
       elsewhere,
       call(5, 0),
       SeqStep::replay},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seqStep(c.mark, c.last, kKey, c.call), c.step) << c.what;
  }
}

// A device syncs under K, takes over K2, later takes K back: every take-over sends 1, and K's
// 25 gems must stay.
TEST(SyncRules, TakingAKeyBackCountsItsWalletAgain) {
  const std::string k = "key-hash-k";
  const std::string k2 = "key-hash-k2";
  Account accountK;
  Account accountK2;
  accountK2.gems = 100;
  // Each key has its own mark, but the device has a single last sync shared by both, and that is
  // what reveals the switch between keys.
  DeviceMark onK;
  DeviceMark onK2;
  LastSync last;
  EXPECT_EQ(applySync(accountK, onK, last, k, call(1, 25)), SeqStep::fresh);
  EXPECT_EQ(applySync(accountK2, onK2, last, k2, call(1, 25, true)), SeqStep::fresh);
  EXPECT_EQ(accountK2.gems, 125);
  // The mark on K is still {1, 25}, and the number is 1 again. Taken for a replay, this call would
  // give 25 - 25 + 125 = 125 and lose the 25 gems; since the last sync names K2, it is fresh and
  // gives 25 + 125 = 150.
  EXPECT_EQ(applySync(accountK, onK, last, k, call(1, 125, true)), SeqStep::fresh);
  EXPECT_EQ(accountK.gems, 150);
  // That take-over's answer was lost: sent again, it still counts once.
  EXPECT_EQ(applySync(accountK, onK, last, k, call(1, 125, true)), SeqStep::replay);
  EXPECT_EQ(accountK.gems, 150);
  EXPECT_EQ(last, (LastSync{k, 1, true}));
}

TEST(SyncRules, TwoDevicesEachCountTheirOwnDeltas) {
  Account account;
  Device phone;
  Device laptop;
  phone.sync(account, call(1, 30));
  laptop.sync(account, call(1, 12));  // the same number on another device is new
  phone.sync(account, call(2, -5));
  laptop.sync(account, call(1, 14));  // laptop's answer was lost: 14 replaces 12
  // The wallet runs 30, 42, 37, 39. The laptop's second call adds only 14 - 12 = 2, although the
  // phone has synced in between, because the laptop's mark is its own.
  EXPECT_EQ(account.gems, 30 + 14 - 5);
  EXPECT_EQ(phone.mark, (DeviceMark{2, -5}));
  EXPECT_EQ(laptop.mark, (DeviceMark{1, 14}));
}

TEST(SyncRules, ItemsAreAUnionOfWellFormedIdentifiers) {
  Account account;
  account.inv = {"winter-board", "fx-eid"};
  Device device;
  SyncCall c = call(1, 0);
  // Only two entries are both new and well formed. The others repeat an item or break the shape
  // with a capital, a space, a leading or double hyphen, a single character, or dots and a slash.
  c.inv = {"fx-eid", "winter-sparkle-deluxe", "Winter-Board", "bad item", "-x", "a--b", "x",
           "../etc", "winter-sparkle-deluxe", "fx-eid-gold"};
  device.sync(account, c);
  // Owned items keep their places and new ones follow in the order sent, so this comparison also
  // fixes the order.
  EXPECT_EQ(account.inv, (std::vector<std::string>{"winter-board", "fx-eid",
                                                   "winter-sparkle-deluxe", "fx-eid-gold"}));
}

TEST(SyncRules, ItemsStopAtTheBound) {
  Account account;
  Device device;
  SyncCall c = call(1, 0);
  // Sends ten more than fit; the items sent first are kept and the last ten are dropped, so the
  // list ends at index kMaxItems - 1.
  for (std::size_t i = 0; i < kMaxItems + 10; ++i)
    c.inv.push_back("item-" + std::to_string(i));
  device.sync(account, c);
  EXPECT_EQ(account.inv.size(), kMaxItems);
  EXPECT_EQ(account.inv.back(), "item-" + std::to_string(kMaxItems - 1));
}

TEST(SyncRules, SeasonsMergePointsAsMaximumAndTiersAsUnion) {
  Account account;
  account.seasons["winter-2026"] = {40, {0, 2}, {1}};
  account.seasons["autumn-2026"] = {90, {0}, {}};
  Device device;
  SyncCall c = call(1, 0);
  // Points become max(40, 25) = 40. Of the free tiers only 1 is added, as 2 is there already and
  // 12 and -1 are out of range; of the prem tiers 3 is added and 10 is refused.
  c.seasons["winter-2026"] = {25, {2, 1, 12, -1, 1}, {1, 3, 10}};
  c.seasons["newyear-2026"] = {7, {0}, {}};
  c.seasons["Bad Key"] = {99, {0}, {}};
  c.seasons["winter"] = {99, {0}, {}};
  device.sync(account, c);
  // The count is checked before the lookups below, because operator[] on a map would itself create
  // a missing season.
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
    Device device;
    SyncCall sync = call(1, 0);
    sync.daily = c.theirs;
    device.sync(account, sync);
    EXPECT_EQ(account.daily, c.result) << c.what;
  }
}

// A reset record's first sync carries the whole wallet and everything owned: all of it counts.
TEST(SyncRules, ARenumberedSyncMergesLikeANewOne) {
  Account account;
  account.gems = 10;
  // The mark says 3 and the call says 1, so this is renumbered. The earlier delta of 10 is not
  // taken off: the wallet is 10 + 50 = 60, where a replay would give 50.
  Device device{{3, 10}, {kKey, 3, false}};
  SyncCall c = call(1, 50);
  c.inv = {"fx-eid"};
  c.seasons["winter-2026"] = {5, {0}, {}};
  c.daily = DailyGift{"2026-12-02", 1, 1};
  EXPECT_EQ(device.sync(account, c), SeqStep::renumbered);
  EXPECT_EQ(account.gems, 60);
  EXPECT_EQ(account.inv, std::vector<std::string>{"fx-eid"});
  EXPECT_EQ(account.seasons["winter-2026"], (SeasonProgress{5, {0}, {}}));
  EXPECT_EQ(account.daily, (DailyGift{"2026-12-02", 1, 1}));
  EXPECT_EQ(device.mark, (DeviceMark{1, 50}));
}

TEST(SyncRules, IdentifierShapes) {
  for (const char* id : {"winter-board-night", "fx-eid-gold", "ab", "a1-b2"}) {
    EXPECT_TRUE(looksLikeItemId(id)) << id;
  }
  // Each of these breaks one rule: at least two characters, lower-case letters and digits only,
  // and single hyphens that stand between other characters.
  for (const char* id : {"", "a", "-ab", "ab-", "a--b", "A-b", "a b", "a_b", "a/b"}) {
    EXPECT_FALSE(looksLikeItemId(id)) << id;
  }
  for (const char* key : {"winter-2026", "newyear-2026", "eid-al-fitr-2027", "ab-0000"}) {
    EXPECT_TRUE(looksLikeSeasonKey(key)) << key;
  }
  // A season key ends in a hyphen and exactly four digits after a name of at least two characters.
  // The last entry has that shape too but is 30 characters long, so the length is limited as well.
  for (const char* key : {"winter", "w-2026", "winter-26", "Winter-2026", "winter-2026x",
                          "winter_2026", "abcdefghijklmnopqrstuvwxy-2026"}) {
    EXPECT_FALSE(looksLikeSeasonKey(key)) << key;
  }
}

}  // namespace
}  // namespace pellora::service
