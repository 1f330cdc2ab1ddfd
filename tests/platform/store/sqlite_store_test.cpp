/*
 * Tests a key-value store kept in an SQLite file, mostly by comparing two views: what the store
 * answers, and what a separate read-only connection finds in the file. The two may differ on
 * purpose, because a write that cannot reach the file is kept in the store and answered from there
 * until a later write or the closing of the store carries it over. Other connections hold locks to
 * bring that about. Each fixture test works in its own folder, and the closing tests hold the
 * in-memory store to the same answers.
 */
#include "platform/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace pellora {
namespace {

namespace fs = std::filesystem;

// For stores that meet a lock or file that will not clear while they wait, so that they give up
// soon. The test that expects a lock to be waited out uses the default waits instead.
constexpr StoreWaits kShortWaits{100, 100};

// A fresh folder per test, removed afterwards.
struct SqliteStoreTest : ::testing::Test {
  fs::path folder;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test programs running side by side apart. Leftovers of an
    // earlier run with the same id are cleared before the folder is made.
    folder = fs::temp_directory_path() /
             ("pellora-store-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    // The read-only test takes the write permission from the folder, and without it the files
    // inside could not be deleted. Errors are collected, not thrown, so tidying up cannot fail a
    // test.
    fs::permissions(folder, fs::perms::owner_all, ignored);
    fs::remove_all(folder, ignored);
  }
  fs::path file() const { return folder / kStoreFileName; }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }

  // Reads one row with a connection of its own, as a second program would.
  std::string rawQuery(const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        // The text belongs to the statement, so it is copied into `result` before the statement is
        // finalized.
        result = sqlite3_step(st) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                     : "<none>";
      }
      sqlite3_finalize(st);
    }
    // The handle is closed even after a failed open, since SQLite may hand one out then too. The
    // statement has to be finalized first.
    sqlite3_close(db);
    return result;
  }
};

TEST_F(SqliteStoreTest, ValuesRoundTripAndOutliveTheStore) {
  // Keys and values that would break if pasted into SQL text, cut at a NUL or taken for a missing
  // value. The lengths 10 and 3 keep the bytes after the embedded NULs.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pellora.variant", "potion"},
      {"pellora.save.v1", R"({"v":1,"top":12,"name":"it's \"quoted\""})"},
      {"x'); DROP TABLE kv; --", "'; DELETE FROM kv; --"},
      {"key with \"double\" and 'single' quotes", "value ? with ?1 placeholders :a @b $c"},
      {"empty", ""},
      {"unicode ✓ ключ", "🌊 wave"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"big", std::string(200'000, 'z')},
  };
  {
    SqliteStore store(file());
    ASSERT_TRUE(store.usable());
    for (const auto& [key, value] : cases)
      EXPECT_TRUE(store.set(key, value)) << key;
    for (const auto& [key, value] : cases)
      EXPECT_EQ(store.get(key), value) << key;
  }
  // The first store has been closed by the end of its block, so these values come from the file.
  auto reopened = openStoreIn(folder);
  for (const auto& [key, value] : cases)
    EXPECT_EQ(reopened->get(key), value) << key;
  // Eight different keys, eight rows: the table also outlived the key that contains a DROP
  // statement.
  EXPECT_EQ(rawQuery("SELECT count(*) FROM kv"), std::to_string(cases.size()));
}

TEST_F(SqliteStoreTest, OverwriteAndRemove) {
  SqliteStore store(file());
  EXPECT_EQ(store.get("pellora.debug"), std::nullopt);
  EXPECT_TRUE(store.set("pellora.debug", "1"));
  EXPECT_TRUE(store.set("pellora.debug", "0"));
  EXPECT_EQ(store.get("pellora.debug"), "0");
  EXPECT_TRUE(store.remove("pellora.debug"));
  EXPECT_EQ(store.get("pellora.debug"), std::nullopt);
  // Removing a key that was never there is a success: afterwards it is absent, as asked.
  EXPECT_TRUE(store.remove("never.set"));
  EXPECT_EQ(rawQuery("SELECT count(*) FROM kv"), "0");
}

TEST_F(SqliteStoreTest, UsesTheWriteAheadJournalAndCommitsEachWriteAtOnce) {
  SqliteStore store(file());
  ASSERT_TRUE(store.set("brenvo.player", "abc"));
  // The write-ahead mode is recorded in the file itself, which is why another connection can
  // report it.
  EXPECT_EQ(rawQuery("PRAGMA journal_mode"), "wal");
  // Another connection sees the write while the store is still open: it is committed.
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'brenvo.player'"), "abc");
}

TEST_F(SqliteStoreTest, AWriteBlockedByAnotherWriterIsKeptAndLandsWithTheNextWrite) {
  SqliteStore store(file(), kShortWaits);
  ASSERT_TRUE(store.set("pellora.variant", "balls"));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // Takes the write lock at once. In write-ahead mode readers carry on, so the raw query below can
  // still see the old value.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  EXPECT_FALSE(store.set("pellora.variant", "potion"));
  EXPECT_FALSE(store.remove("pellora.debug"));
  // One waiting set and one waiting remove. The remove counts although its key was never stored.
  EXPECT_EQ(store.waitingWrites(), 2u);
  // The store answers with what it was told, while the file still holds the old value.
  EXPECT_EQ(store.get("pellora.variant"), "potion");
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.variant'"), "balls");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // This write brings the two waiting ones with it.
  EXPECT_TRUE(store.set("pellora.save.v1", "{}")) << "the store recovers once free";
  EXPECT_EQ(store.waitingWrites(), 0u);
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.variant'"), "potion");
  // The variant and the save; the remove that landed leaves no row.
  EXPECT_EQ(rawQuery("SELECT count(*) FROM kv"), "2");
}

// Another program holds the whole file: not even reading is allowed until it lets go.
struct LockedFile {
  sqlite3* db = nullptr;
  explicit LockedFile(const fs::path& file) {
    sqlite3_open(file.c_str(), &db);
    // In write-ahead mode an exclusive transaction alone would still let others read. The locking
    // mode shuts them out too, and it must be set before the transaction takes its locks.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
  }
  void release() {
    if (db == nullptr) return;
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the COMMIT; closing the connection is what frees
    // the file. The null pointer then turns a second release, such as the destructor's, into a
    // no-op.
    sqlite3_close(db);
    db = nullptr;
  }
  ~LockedFile() { release(); }
};

TEST_F(SqliteStoreTest, ALockHeldForASecondAtStartIsWaitedFor) {
  { ASSERT_TRUE(SqliteStore(file()).set("pellora.save.v1", R"({"top":7})")); }
  LockedFile lock(file());
  ASSERT_EQ(rawQuery("SELECT count(*) FROM kv"), "<error>") << "the file must be held";
  std::thread releaser([&lock] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    lock.release();
  });
  // The constructor itself waits here, on the test's thread, until the other thread lets go after
  // a second.
  SqliteStore store(file());
  releaser.join();
  EXPECT_TRUE(store.writable());
  EXPECT_EQ(store.get("pellora.save.v1"), R"({"top":7})");
  EXPECT_TRUE(store.set("pellora.save.v1", R"({"top":8})"));
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.save.v1'"), R"({"top":8})");
}

TEST_F(SqliteStoreTest, AStoreThatOpenedReadOnlyWritesOnceTheLockIsGone) {
  { ASSERT_TRUE(SqliteStore(file()).set("pellora.save.v1", R"({"top":7})")); }
  LockedFile lock(file());
  SqliteStore store(file(), kShortWaits);
  EXPECT_TRUE(store.usable());
  EXPECT_FALSE(store.writable());
  EXPECT_EQ(store.get("pellora.save.v1"), R"({"top":7})") << "read as it stood";
  // False means "not in the file yet", not "lost": the next line reads the new value back from the
  // store.
  EXPECT_FALSE(store.set("pellora.save.v1", R"({"top":8})"));
  EXPECT_EQ(store.get("pellora.save.v1"), R"({"top":8})");

  lock.release();
  // A write to another key is enough to make the store writable again and to carry the waiting
  // save along.
  EXPECT_TRUE(store.set("pellora.settings", "on"));
  EXPECT_TRUE(store.writable());
  EXPECT_EQ(store.waitingWrites(), 0u);
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.save.v1'"), R"({"top":8})");
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.settings'"), "on");
}

TEST_F(SqliteStoreTest, AWriteStillWaitingLandsWhenTheStoreCloses) {
  { ASSERT_TRUE(SqliteStore(file()).set("pellora.save.v1", R"({"top":7})")); }
  {
    LockedFile lock(file());
    SqliteStore store(file(), kShortWaits);
    EXPECT_FALSE(store.set("pellora.save.v1", R"({"top":9})"));
    // The lock must go before the block ends, because the store's destructor then makes the last
    // attempt to write.
    lock.release();
  }
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.save.v1'"), R"({"top":9})");
}

TEST_F(SqliteStoreTest, ACorruptFileReadsAsEmptyRefusesWritesAndIsLeftAlone) {
  std::string garbage;
  for (int i = 0; i < 400; ++i)
    garbage += "this is not a database ";
  // 400 times 23 characters, 9200 bytes, so there is more than enough for SQLite to read a header
  // and reject it.
  std::ofstream(file(), std::ios::binary) << garbage;

  auto store = openStoreIn(folder);
  EXPECT_EQ(store->get("pellora.variant"), std::nullopt);
  EXPECT_FALSE(store->set("pellora.variant", "potion"));
  EXPECT_FALSE(store->remove("pellora.variant"));
  std::ifstream in(file(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(SqliteStoreTest, TheProblemSaysWhyAStoreCannotBeUsed) {
  std::ofstream(folder / "garbage.db", std::ios::binary) << std::string(4096, 'g');
  const struct {
    const char* name;
    fs::path file;
    std::string problem;  // the start of it; empty: none
  } cases[] = {
      {"a usable file", file(), ""},
      {"not a database", folder / "garbage.db", "file is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SqliteStore store(c.file, kShortWaits);
    EXPECT_EQ(store.usable(), c.problem.empty());
    EXPECT_TRUE(store.problem().starts_with(c.problem)) << store.problem();
    // An empty expected text is a prefix of anything, so the check above proves nothing for the
    // usable file. This one makes sure that it reports no problem at all.
    EXPECT_EQ(store.problem().empty(), c.problem.empty()) << store.problem();
  }
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeGivesAnEmptyStore) {
  std::ofstream(folder / "plain-file") << "x";
  // A plain file stands where a parent folder would be needed, so creating the path fails.
  auto store = openStoreIn(folder / "plain-file" / "pellora");
  EXPECT_EQ(store->get("pellora.debug"), std::nullopt);
  EXPECT_FALSE(store->set("pellora.debug", "1"));
}

TEST_F(SqliteStoreTest, AMissingFolderIsMade) {
  const fs::path nested = folder / "a" / "b";
  auto store = openStoreIn(nested);
  EXPECT_TRUE(store->set("k", "v"));
  EXPECT_TRUE(fs::exists(nested / kStoreFileName));
}

TEST_F(SqliteStoreTest, AReadOnlyFileStillReadsButRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
  {
    SqliteStore store(file());
    ASSERT_TRUE(store.set("pellora.variant", "balls"));
  }
  fs::permissions(file(), fs::perms::owner_read);
  // SQLite puts its journal files beside the database, so the folder loses its write permission as
  // well.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  SqliteStore store(file());
  EXPECT_EQ(store.get("pellora.variant"), "balls");
  EXPECT_FALSE(store.writable());
  EXPECT_FALSE(store.set("pellora.variant", "potion"));
  // The refused write is still kept waiting, just as it is behind a lock.
  EXPECT_EQ(store.waitingWrites(), 1u);
  EXPECT_EQ(rawQuery("SELECT v FROM kv WHERE k = 'pellora.variant'"), "balls");
}

TEST(MemoryStoreTest, BehavesLikeTheFileStore) {
  MemoryStore store;
  EXPECT_EQ(store.get("a"), std::nullopt);
  EXPECT_TRUE(store.set("a", "1"));
  EXPECT_TRUE(store.set("a", "2"));
  EXPECT_EQ(store.get("a"), "2");
  EXPECT_TRUE(store.remove("a"));
  EXPECT_TRUE(store.remove("a"));
  EXPECT_EQ(store.get("a"), std::nullopt);
}

}  // namespace
}  // namespace pellora

namespace pellora {
namespace {

// Both stores answer alike whether any key ends in a text; wildcards of SQL mean nothing.
TEST_F(SqliteStoreTest, AnyKeyEndingInATextIsFoundInBothStores) {
  SqliteStore onDisk(file());
  MemoryStore memory;
  for (KeyValueStore* store :
       {static_cast<KeyValueStore*>(&onDisk), static_cast<KeyValueStore*>(&memory)}) {
    EXPECT_FALSE(store->anyKeyEndsWith(".debug"));
    // Holds ".debug" in the middle, which must not count as an ending.
    ASSERT_TRUE(store->set("brenvo.debugger", "1"));
    ASSERT_TRUE(store->set("x_debug", "1"));
    EXPECT_FALSE(store->anyKeyEndsWith(".debug"));  // "_" and "%" are no wildcards here
    // As an SQL pattern this would match "x_debug"; taken literally, no key ends in it.
    EXPECT_FALSE(store->anyKeyEndsWith("%debug"));
    // The empty value is deliberate: the key's presence counts, not what is stored under it.
    ASSERT_TRUE(store->set("brenvo.debug", ""));
    EXPECT_TRUE(store->anyKeyEndsWith(".debug"));
    // A whole key counts as its own ending, while a text longer than the key, as in the next
    // check, does not.
    EXPECT_TRUE(store->anyKeyEndsWith("brenvo.debug"));
    EXPECT_FALSE(store->anyKeyEndsWith("x.brenvo.debug"));
    ASSERT_TRUE(store->remove("brenvo.debug"));
    EXPECT_FALSE(store->anyKeyEndsWith(".debug"));
  }
}

}  // namespace
}  // namespace pellora
