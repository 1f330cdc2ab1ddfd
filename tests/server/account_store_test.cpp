// Both account stores, directly: the same behaviour from SQLite and PostgreSQL, several store
// objects (as several service instances) writing at once, and each store's schema versions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <thread>

#include "key_hash.h"
#include "postgres_account_store.h"
#include "schema_migrations.h"
#include "sqlite_account_store.h"
#include "support/store_params.h"
#include "support/test_folder.h"

namespace pellora::service {
namespace {

using testing::StoreKind;

SyncCall call(std::int64_t seq, std::int64_t delta, bool join = false,
              const std::string& device = "dev000000001") {
  SyncCall c;
  c.game = "pellora";
  c.device = device;
  c.seq = seq;
  c.delta = delta;
  c.join = join;
  return c;
}

// Runs SQL on an SQLite file behind the store's back, as damage on disk would.
void tamperSqlite(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class AccountStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(GetParam());
    if (GetParam() == StoreKind::postgres) database = std::make_unique<testing::TestDatabase>();
  }

  // A new store object on the same data, as a service instance (or a restart) would open it.
  std::unique_ptr<AccountStore> open(std::string* failure = nullptr) {
    std::string error;
    std::unique_ptr<AccountStore> store;
    if (GetParam() == StoreKind::sqlite) {
      store = SqliteAccountStore::open(folder.path(), Durability::processCrash, error);
    } else {
      store = PostgresAccountStore::open(database->url(), 8, error);
    }
    if (failure != nullptr) {
      *failure = error;
    } else {
      EXPECT_TRUE(store) << error;
    }
    return store;
  }

  // Runs SQL on the database behind the store's back (both stores understand these).
  void tamper(const std::string& sql) {
    if (GetParam() == StoreKind::sqlite) {
      tamperSqlite(folder.path() / kDatabaseFileName, sql);
    } else {
      testing::runSql(database->url(), sql);
    }
  }

  // The versions the database's schema_version table holds, in order.
  std::vector<int> recordedVersions() {
    std::vector<int> recorded;
    const char* sql = "SELECT version FROM schema_version ORDER BY version";
    if (GetParam() == StoreKind::postgres) {
      for (const auto& row : testing::runSql(database->url(), sql))
        recorded.push_back(std::stoi(row[0]));
      return recorded;
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((folder.path() / kDatabaseFileName).c_str(), &db), SQLITE_OK);
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
          static_cast<std::vector<int>*>(out)->push_back(std::atoi(values[0]));
          return 0;
        },
        &recorded, nullptr);
    sqlite3_close(db);
    return recorded;
  }

  // Every version of the store's steps, each once.
  std::vector<int> appliedVersions() const {
    std::vector<int> versions;
    for (const auto& step :
         GetParam() == StoreKind::sqlite ? sqliteMigrations() : postgresMigrations())
      versions.push_back(step.version);
    return versions;
  }

  testing::TestFolder folder;
  std::unique_ptr<testing::TestDatabase> database;
  const std::string key = keyHash("bk_0123456789abcdefghjk");
};

TEST_P(AccountStoreTest, AnUnknownTakeOverLeavesNoTrace) {
  auto store = open();
  EXPECT_EQ(store->sync(key, call(1, 50, true)).status, SyncStatus::unknownKey);
  EXPECT_EQ(store->stats()->keys, 0);
  const auto created = store->sync(key, call(1, 50));
  EXPECT_EQ(created.status, SyncStatus::done);
  EXPECT_EQ(created.account.gems, 50);
  EXPECT_EQ(store->stats()->keys, 1);
  // The key is now known: a take-over from another device finds it.
  const auto joined = store->sync(key, call(1, 5, true, "otherdevice1"));
  EXPECT_EQ(joined.status, SyncStatus::done);
  EXPECT_EQ(joined.account.gems, 55);
}

TEST_P(AccountStoreTest, AccountsAndDeviceMarksOutliveTheProcess) {
  {
    auto store = open();
    SyncCall first = call(1, 20);
    first.inv = {"fx-eid"};
    first.seasons["winter-2026"] = {12, {0}, {}};
    first.daily = DailyGift{"2026-12-01", 1, 1};
    ASSERT_EQ(store->sync(key, first).status, SyncStatus::done);
  }
  auto store = open();
  const auto replay = store->sync(key, call(1, 25));  // the same seq: 25 replaces 20
  ASSERT_EQ(replay.status, SyncStatus::done);
  EXPECT_EQ(replay.account.gems, 25);
  EXPECT_EQ(replay.account.inv, std::vector<std::string>{"fx-eid"});
  EXPECT_EQ(replay.account.seasons.at("winter-2026"), (SeasonProgress{12, {0}, {}}));
  EXPECT_EQ(replay.account.daily, (DailyGift{"2026-12-01", 1, 1}));
  // The device's last sync is remembered too: that same take-over sent again is a replay.
  ASSERT_EQ(store->sync(key, call(1, 5, true)).account.gems, 30);
  store = open();
  EXPECT_EQ(store->sync(key, call(1, 6, true)).account.gems, 31);
}

// What the game really sends, sync after sync, and the wallet each answer must show.
TEST_P(AccountStoreTest, EverySequenceTheGameSendsKeepsEveryGem) {
  const std::string k = keyHash("bk_kkkkkkkkkkkkkkkkkkkk");
  const std::string k2 = keyHash("bk_k2k2k2k2k2k2k2k2k2k2");
  const std::string mine = "dev000000001";
  const std::string other = "otherdevice1";
  struct Sync {
    const std::string& key;
    const std::string& device;
    std::int64_t seq;
    std::int64_t delta;
    bool join;
    std::int64_t gems;  // the answer's wallet
    SeqStep step;
  };
  struct Story {
    const char* what;
    std::vector<Sync> syncs;
  };
  const Story stories[] = {
      {"a reset record numbers afresh",
       {{k, mine, 1, 10, false, 10, SeqStep::fresh},
        {k, mine, 2, 10, false, 20, SeqStep::fresh},
        {k, mine, 3, 10, false, 30, SeqStep::fresh},
        {k, mine, 1, 7, false, 37, SeqStep::renumbered},
        {k, mine, 2, 1, false, 38, SeqStep::fresh}}},
      {"a key taken back after another take-over",
       {{k2, other, 1, 100, false, 100, SeqStep::fresh},
        {k, mine, 1, 25, false, 25, SeqStep::fresh},
        {k2, mine, 1, 25, true, 125, SeqStep::fresh},
        {k, mine, 1, 125, true, 150, SeqStep::fresh}}},
      {"a resend after a lost answer, for syncs and take-overs",
       {{k, mine, 1, 25, false, 25, SeqStep::fresh},
        {k, mine, 2, 6, false, 31, SeqStep::fresh},
        {k, mine, 2, 8, false, 33, SeqStep::replay},
        {k2, other, 1, 40, false, 40, SeqStep::fresh},
        {k2, mine, 1, 33, true, 73, SeqStep::fresh},
        {k2, mine, 1, 34, true, 74, SeqStep::replay},
        {k2, mine, 2, -33, false, 41, SeqStep::fresh}}},
  };
  for (const auto& story : stories) {
    auto store = open();
    for (const auto& sync : story.syncs) {
      const auto result = store->sync(sync.key, call(sync.seq, sync.delta, sync.join, sync.device));
      ASSERT_EQ(result.status, SyncStatus::done) << story.what;
      EXPECT_EQ(result.account.gems, sync.gems) << story.what << ", seq " << sync.seq;
      EXPECT_EQ(result.step, sync.step) << story.what << ", seq " << sync.seq;
    }
    // The next story starts on empty tables.
    store.reset();
    tamper(
        "DELETE FROM players; DELETE FROM accounts; DELETE FROM devices; DELETE FROM "
        "device_last");
  }
}

TEST_P(AccountStoreTest, ADamagedAccountRowIsReadAsFarAsItGoes) {
  {
    auto store = open();
    SyncCall first = call(1, 20);
    first.inv = {"fx-eid"};
    ASSERT_EQ(store->sync(key, first).status, SyncStatus::done);
  }
  tamper(
      "UPDATE accounts SET gems = -40, inv = '[\"fx-eid\", 7, \"Bad Id\"]', seasons = '[', "
      "daily = '5'");
  auto store = open();
  const auto result = store->sync(key, call(2, 3));
  ASSERT_EQ(result.status, SyncStatus::done);
  EXPECT_EQ(result.account.gems, 3);
  EXPECT_EQ(result.account.inv, std::vector<std::string>{"fx-eid"});
  EXPECT_TRUE(result.account.seasons.empty());
  EXPECT_EQ(result.account.daily, DailyGift{});
}

TEST_P(AccountStoreTest, PingsAreCountedByDayGamePlatformAndFirst) {
  auto store = open();
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", true}));
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", false}));
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "windows", false}));
  EXPECT_TRUE(store->countHello("2026-12-16", {"pellora", "windows", false}));
  const auto stats = store->stats();
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->pings, (std::vector<PingCount>{{"2026-12-15", "pellora", "windows", 1, 2},
                                                  {"2026-12-16", "pellora", "windows", 0, 1}}));
}

// Text that looks like SQL is only ever a value.
TEST_P(AccountStoreTest, ValuesNeverBecomeSql) {
  auto store = open();
  const std::string odd = "x'); DROP TABLE accounts; --";
  SyncCall c = call(1, 9, false, odd);
  c.game = odd;
  ASSERT_EQ(store->sync(odd, c).status, SyncStatus::done);
  EXPECT_TRUE(store->countHello(odd, {odd, odd, true}));
  EXPECT_EQ(store->sync(odd, c).account.gems, 9);
  EXPECT_EQ(store->stats()->keys, 1);
}

// A newer service's database is left alone, whatever the store.
TEST_P(AccountStoreTest, RefusesTheDatabaseOfANewerService) {
  ASSERT_TRUE(open());
  tamper("INSERT INTO schema_version (version, applied) VALUES (99, 0)");
  std::string error;
  EXPECT_FALSE(open(&error));
  EXPECT_NE(error.find("newer pellora-service (schema version 99)"), std::string::npos) << error;
}

TEST_P(AccountStoreTest, RecordsEverySchemaVersionOnce) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(open());  // opening again applies nothing twice
  const auto recorded = recordedVersions();
  EXPECT_EQ(recorded, appliedVersions());
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back(), latestVersion(GetParam() == StoreKind::sqlite ? sqliteMigrations()
                                                                           : postgresMigrations()));
}

// Instances started together on an empty database: each comes up, the tables are made once.
TEST_P(AccountStoreTest, InstancesStartingTogetherMakeTheTablesOnce) {
  constexpr int kStarting = 4;
  std::vector<std::unique_ptr<AccountStore>> stores(kStarting);
  std::vector<std::string> errors(kStarting);
  std::vector<std::thread> threads;
  for (int i = 0; i < kStarting; ++i)
    threads.emplace_back([&, i] { stores[i] = open(&errors[i]); });
  for (auto& thread : threads)
    thread.join();
  for (int i = 0; i < kStarting; ++i)
    ASSERT_TRUE(stores[i]) << errors[i];
  EXPECT_EQ(stores[0]->sync(key, call(1, 8)).account.gems, 8);
  EXPECT_EQ(stores[kStarting - 1]->sync(key, call(2, 1)).account.gems, 9);
  EXPECT_EQ(recordedVersions(), appliedVersions());
}

// Several store objects over the same data, as several instances of the service, each with
// threads syncing at once on the same two keys. Each device sends fresh numbers and sometimes
// its last number again with another delta (a lost answer): the wallet must end at the sum of
// the last delta of every number, or syncs were lost or counted twice.
TEST_P(AccountStoreTest, InstancesWritingAtOnceCountEveryDeltaOnce) {
  constexpr int kInstances = 2;
  constexpr int kThreadsEach = 4;
  constexpr int kSyncs = 60;
  const std::string keys[] = {keyHash("bk_aaaaaaaaaaaaaaaaaaaa"),
                              keyHash("bk_bbbbbbbbbbbbbbbbbbbb")};
  std::vector<std::unique_ptr<AccountStore>> stores;
  for (int i = 0; i < kInstances; ++i)
    stores.push_back(open());
  std::vector<std::int64_t> owed(kInstances * kThreadsEach, 0);  // per device, its last deltas
  std::vector<int> failures(owed.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t device = 0; device < owed.size(); ++device) {
    threads.emplace_back([&, device] {
      AccountStore& store = *stores[device % kInstances];
      std::mt19937 random(static_cast<unsigned>(device) + 1);
      std::uniform_int_distribution<int> delta(-5, 20);
      const std::string name = "device" + std::to_string(100000 + device);
      const std::string& keyOf = keys[device % 2];
      for (int seq = 1; seq <= kSyncs; ++seq) {
        std::int64_t sent = seq == 1 ? 10'000 : delta(random);
        if (store.sync(keyOf, call(seq, sent, false, name)).status != SyncStatus::done)
          ++failures[device];
        if (seq % 7 == 0) {  // the answer was lost: the same number again, more pending
          sent += 3;
          if (store.sync(keyOf, call(seq, sent, false, name)).status != SyncStatus::done)
            ++failures[device];
        }
        owed[device] += sent;
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  for (std::size_t device = 0; device < owed.size(); ++device)
    EXPECT_EQ(failures[device], 0) << "device " << device;
  std::int64_t expected[2] = {0, 0};
  for (std::size_t device = 0; device < owed.size(); ++device)
    expected[device % 2] += owed[device];
  auto reader = open();
  for (int k = 0; k < 2; ++k) {
    const auto look = reader->sync(keys[k], call(1, 0, false, "checker00001"));
    ASSERT_EQ(look.status, SyncStatus::done);
    EXPECT_EQ(look.account.gems, expected[k]) << "key " << k;
  }
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(AccountStoreTest);

// The database server may drop connections (a restart, a fail-over, an operator): the store
// notices when it next uses one, connects again and runs the sync there, once.
TEST(PostgresAccountStore, ConnectsAgainWhenTheServerDroppedItsConnections) {
  PELLORA_SKIP_WITHOUT_STORE(StoreKind::postgres);
  testing::TestDatabase database;
  std::string error;
  auto store = PostgresAccountStore::open(database.url(), 4, error);
  ASSERT_TRUE(store) << error;
  const std::string key = keyHash("bk_0123456789abcdefghjk");
  ASSERT_EQ(store->sync(key, call(1, 10)).status, SyncStatus::done);
  const auto dropped =
      testing::runSql(database.url(),
                      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                      "WHERE datname = current_database() AND pid <> pg_backend_pid()");
  ASSERT_FALSE(dropped.empty()) << "the store's connection was there to drop";
  const auto after = store->sync(key, call(2, 5));
  ASSERT_EQ(after.status, SyncStatus::done);
  EXPECT_EQ(after.account.gems, 15);
  EXPECT_TRUE(store->countHello("2026-12-15", {"pellora", "linux", true}));
}

// A database that holds a sync up (a lock held elsewhere, a slow server) costs a bounded
// wait: the statement is cancelled, and a request that finds every connection lent out gives
// up instead of waiting for ever. Both end in a failure the service answers 503.
TEST(PostgresAccountStore, WaitsOnTheDatabaseAreBounded) {
  PELLORA_SKIP_WITHOUT_STORE(StoreKind::postgres);
  testing::TestDatabase database;
  PostgresSettings settings;
  settings.connections = 1;
  settings.statementTimeout = std::chrono::milliseconds(300);
  settings.poolWait = std::chrono::milliseconds(200);
  std::string error;
  auto store = PostgresAccountStore::open(database.url(), settings, error);
  ASSERT_TRUE(store) << error;
  const std::string key = keyHash("bk_0123456789abcdefghjk");
  ASSERT_EQ(store->sync(key, call(1, 10)).status, SyncStatus::done);

  // Another session holds the account's table locked for longer than any limit here.
  std::thread locker([&] {
    testing::runSql(database.url(),
                    "BEGIN; LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(3); "
                    "COMMIT;");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SyncResult held;
  std::thread first([&] { held = store->sync(key, call(2, 5)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto second = store->sync(key, call(2, 5, false, "otherdevice1"));
  first.join();
  EXPECT_EQ(held.status, SyncStatus::failed);
  EXPECT_EQ(second.status, SyncStatus::failed);
  const auto figures = store->poolFigures();
  ASSERT_TRUE(figures);
  EXPECT_GE(figures->waits, 1);
  EXPECT_GE(figures->timeouts, 1);
  EXPECT_EQ(figures->inUse, 0);
  locker.join();
  // Nothing was half done: the wallet is as the first sync left it, and the next sync counts.
  EXPECT_EQ(store->sync(key, call(2, 5)).account.gems, 15);
}

TEST(SqliteAccountStore, ReadingAMissingDatabaseSaysWhy) {
  testing::TestFolder folder;
  std::string error;
  EXPECT_FALSE(SqliteAccountStore::openForReading(folder.path() / "nothing", error));
  EXPECT_NE(error.find("cannot open the database"), std::string::npos) << error;
}

// A file written before the service kept schema versions: its tables and rows are taken over
// as they stand and the version is recorded.
TEST(SqliteAccountStore, TakesOverAFileFromBeforeSchemaVersions) {
  testing::TestFolder folder;
  const auto file = folder.path() / kDatabaseFileName;
  const std::string key = keyHash("bk_0123456789abcdefghjk");
  tamperSqlite(file, std::string(sqliteMigrations().front().sql) + "INSERT INTO players VALUES ('" +
                         key +
                         "', 1);"
                         "INSERT INTO accounts VALUES ('" +
                         key +
                         "', 'pellora', 70, '[\"fx-eid\"]', '{}', '{}');"
                         "INSERT INTO devices VALUES ('" +
                         key + "', 'pellora', 'dev000000001', 4, 30);");
  std::string error;
  auto store = SqliteAccountStore::open(folder.path(), Durability::processCrash, error);
  ASSERT_TRUE(store) << error;
  const auto replay = store->sync(key, call(4, 10));  // seq 4 again: 10 replaces 30
  ASSERT_EQ(replay.status, SyncStatus::done);
  EXPECT_EQ(replay.account.gems, 50);
  EXPECT_EQ(replay.account.inv, std::vector<std::string>{"fx-eid"});
  store.reset();
  int version = 0;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(
      db, "SELECT max(version) FROM schema_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::atoi(values[0]);
        return 0;
      },
      &version, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(version, latestVersion(sqliteMigrations()));
}

TEST(PostgresAccountStore, AConnectionStringNeverAppearsInItsErrors) {
  const std::string password = "hunter2-do-not-show";
  const std::string cases[] = {
      "postgresql://pellora:" + password + "@127.0.0.1:1/accounts?connect_timeout=5",
      "host=127.0.0.1 port=1 dbname=accounts password=" + password + " connect_timeout=5",
      "postgresql://pellora:" + password + "@127.0.0.1:1/accounts?nonsense=" + password,
      "host=127.0.0.1 password='" + password,
  };
  for (const auto& conninfo : cases) {
    std::string error;
    EXPECT_FALSE(PostgresAccountStore::open(conninfo, 1, error)) << error;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find(password), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(KeyHash, IsTheSha256OfTheKey) {
  EXPECT_EQ(keyHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(keyHash("bk_0123456789abcdefghjk"), keyHash("bk_0123456789abcdefghjm"));
}

}  // namespace
}  // namespace pellora::service
