/*
 * Drives the SQLite account store directly, with no service or network in between. Each store test
 * opens a store in the fixture's own folder and checks what it returns for calls built by `call`
 * or for pings. Where data has to survive, a first store is closed by the end of its scope and a
 * second one opens the same folder, once with raw SQL run on the file in between.
 */
#include "sqlite_account_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "key_hash.h"
#include "support/test_folder.h"

namespace pellora::service {
namespace {

// Every call names the same device, so within a test only `seq` tells a new sync from a repeat.
SyncCall call(std::int64_t seq, std::int64_t delta, bool join = false) {
  SyncCall c;
  c.game = "pellora";
  c.device = "dev000000001";
  c.seq = seq;
  c.delta = delta;
  c.join = join;
  return c;
}

class SqliteAccountStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqliteAccountStore> open() {
    std::string error;
    auto store = SqliteAccountStore::open(folder.path(), Durability::processCrash, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  // Runs SQL on the database file behind the store's back, as damage on disk would.
  void tamper(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / kDatabaseFileName).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  testing::TestFolder folder;
  const std::string key = keyHash("bk_0123456789abcdefghjk");
};

TEST_F(SqliteAccountStoreTest, AnUnknownTakeOverLeavesNoTrace) {
  auto store = open();
  EXPECT_EQ(store->sync(key, call(1, 50, true)).status, SyncStatus::unknownKey);
  EXPECT_EQ(store->stats()->keys, 0);
  // The refused take-over also had number 1. That the full 50 counts here shows it left no mark
  // for the device.
  const auto created = store->sync(key, call(1, 50));
  EXPECT_EQ(created.status, SyncStatus::done);
  EXPECT_EQ(created.account.gems, 50);
  EXPECT_EQ(store->stats()->keys, 1);
}

TEST_F(SqliteAccountStoreTest, AccountsAndDeviceMarksOutliveTheProcess) {
  {
    auto store = open();
    SyncCall first = call(1, 20);
    first.inv = {"fx-eid"};
    first.seasons["winter-2026"] = {12, {0}, {}};
    first.daily = DailyGift{"2026-12-01", 1, 1};
    ASSERT_EQ(store->sync(key, first).status, SyncStatus::done);
  }
  auto store = open();
  // This call carries no items, seasons or daily gift, so those in the answer must come from disk.
  // The gems go 20 - 20 + 25 = 25, not 45.
  const auto replay = store->sync(key, call(1, 25));  // the same seq: 25 replaces 20
  ASSERT_EQ(replay.status, SyncStatus::done);
  EXPECT_EQ(replay.account.gems, 25);
  EXPECT_EQ(replay.account.inv, std::vector<std::string>{"fx-eid"});
  EXPECT_EQ(replay.account.seasons.at("winter-2026"), (SeasonProgress{12, {0}, {}}));
  EXPECT_EQ(replay.account.daily, (DailyGift{"2026-12-01", 1, 1}));
}

TEST_F(SqliteAccountStoreTest, ADamagedAccountRowIsReadAsFarAsItGoes) {
  {
    auto store = open();
    SyncCall first = call(1, 20);
    first.inv = {"fx-eid"};
    ASSERT_EQ(store->sync(key, first).status, SyncStatus::done);
  }
  // Each column is damaged in its own way: a number out of range, a list with two bad entries,
  // text that is not JSON, and JSON of the wrong type.
  tamper(
      "UPDATE accounts SET gems = -40, inv = '[\"fx-eid\", 7, \"Bad Id\"]', seasons = '[', "
      "daily = '5'");
  auto store = open();
  // The device's mark is untouched, so number 2 is new. The -40 is read as 0, and 0 + 3 gives 3.
  const auto result = store->sync(key, call(2, 3));
  ASSERT_EQ(result.status, SyncStatus::done);
  EXPECT_EQ(result.account.gems, 3);
  EXPECT_EQ(result.account.inv, std::vector<std::string>{"fx-eid"});
  EXPECT_TRUE(result.account.seasons.empty());
  EXPECT_EQ(result.account.daily, DailyGift{});
}

TEST_F(SqliteAccountStoreTest, PingsAreCountedByDayGamePlatformAndFirst) {
  auto store = open();
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", true}));
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", false}));
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", false}));
  EXPECT_TRUE(store->countHello("2026-12-16", {"pellora", "windows", false}));
  const auto stats = store->stats();
  ASSERT_TRUE(stats);
  // The last two numbers are first pings and later ones: one true and two false on the 15th give 1
  // and 2.
  EXPECT_EQ(stats->pings, (std::vector<PingCount>{{"2026-12-15", "pellora", "windows", 1, 2},
                                                  {"2026-12-16", "pellora", "windows", 0, 1}}));
}

TEST_F(SqliteAccountStoreTest, ReadingAMissingDatabaseSaysWhy) {
  std::string error;
  EXPECT_FALSE(SqliteAccountStore::openForReading(folder.path() / "nothing", error));
  EXPECT_NE(error.find("cannot open the database"), std::string::npos) << error;
}

TEST(KeyHash, IsTheSha256OfTheKey) {
  // This is the published SHA-256 example for "abc", which also pins the form to lower-case hex.
  EXPECT_EQ(keyHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(keyHash("bk_0123456789abcdefghjk"), keyHash("bk_0123456789abcdefghjm"));
}

}  // namespace
}  // namespace pellora::service
