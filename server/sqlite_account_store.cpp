/*
 * Keeps accounts, device marks and ping counts in one SQLite file, through a single connection
 * whose prepared statements are shared by every call. Opening for writing sets WAL mode, brings
 * the tables up to date and then prepares the statements; opening for reading only prepares them.
 * After that each public call takes mutex_, because neither the statements nor an open transaction
 * can serve two callers at once. A sync loads its rows, lets applySync work on them and saves them
 * in one transaction, so a failure part-way leaves the file as it was.
 */
#include "sqlite_account_store.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "account_row.h"
#include "schema_migrations.h"

namespace pellora::service {

namespace {

// Other readers (the stats command) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 5000;

// A prepared statement kept for the life of the connection. Every value goes in as a bound
// parameter; `Use` resets it and clears its bindings when the caller is done.
class Statement {
 public:
  // A failed prepare does not throw: the statement stays null, ok() says so, and a later step()
  // gives SQLITE_ERROR.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
        SQLITE_OK) {
      sqlite3_finalize(statement_);
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  [[nodiscard]] bool ok() const { return statement_ != nullptr; }

  // One run of a statement: bind the values, step, read the columns while on a row, and let the
  // destructor reset it. Two of these must not be alive on the same Statement, since they would
  // share its bindings and position. Parameters count from 1, columns from 0.
  class Use {
   public:
    explicit Use(Statement& statement) : s_(statement) {}
    ~Use() {
      if (s_.statement_ == nullptr) return;
      // An unfinished SELECT would keep its read open. Reset leaves the bound values in place, so
      // they are cleared separately.
      sqlite3_reset(s_.statement_);
      sqlite3_clear_bindings(s_.statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Use& text(int index, const std::string& value) {
      // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be gone before step().
      // One failed bind turns bound_ false for good, and step() then refuses to run with a value
      // missing.
      bound_ &= sqlite3_bind_text(s_.statement_, index, value.data(),
                                  static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
      return *this;
    }
    Use& integer(int index, std::int64_t value) {
      bound_ &= sqlite3_bind_int64(s_.statement_, index, value) == SQLITE_OK;
      return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return s_.ok() && bound_ ? sqlite3_step(s_.statement_) : SQLITE_ERROR; }
    [[nodiscard]] std::int64_t columnInteger(int column) const {
      return sqlite3_column_int64(s_.statement_, column);
    }
    [[nodiscard]] std::string columnText(int column) const {
      // The text must be fetched before its byte count, since fetching may convert the value. A
      // NULL column gives an empty string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_.statement_, column));
      return text != nullptr ? std::string(text, sqlite3_column_bytes(s_.statement_, column)) : "";
    }

   private:
    Statement& s_;
    bool bound_ = true;
  };

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Runs each statement in the text in turn and stops at the first that fails, which the migration
// steps with several tables need.
bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string lastError(sqlite3* db) {
  // SQLite leaves the handle null when it has no memory to make one.
  return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

std::int64_t unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Brings the file's tables up to date in one transaction. A file from a newer service is left
// alone: this one cannot know what its tables mean.
bool migrate(sqlite3* db, std::string& error) {
  // IMMEDIATE takes the write lock before the version is read, so two services starting together
  // cannot both run the same step: the second waits and then finds it recorded. On failure this
  // returns at once, leaving SQLite's error code for the retry in open.
  if (!exec(db, "BEGIN IMMEDIATE")) return false;
  const auto steps = sqliteMigrations();
  // -1 means the version could not be read; an empty version table gives 0 through coalesce.
  int current = -1;
  if (exec(db, kCreateVersionTable)) {
    // Prepared after the table is made, as SQLite refuses to prepare a query on a missing table.
    // The inner scope finalizes it before any step changes the tables.
    Statement version(db, "SELECT coalesce(max(version), 0) FROM schema_version");
    Statement::Use use(version);
    if (use.step() == SQLITE_ROW) current = static_cast<int>(use.columnInteger(0));
  }
  if (current > latestVersion(steps)) {
    error = "the database is of a newer pellora-service (schema version " +
            std::to_string(current) + ")";
  }
  bool ok = current >= 0 && error.empty();
  Statement record(db, "INSERT INTO schema_version (version, applied) VALUES (?1, ?2)");
  // When the check above failed, the loop walks an empty span and control falls to the rollback.
  for (const Migration& step : ok ? pendingMigrations(steps, current) : steps.first(0)) {
    Statement::Use use(record);
    // A step's tables and its version row are written in the same transaction, so a recorded
    // version means that its tables were made.
    ok = exec(db, step.sql) &&
         use.integer(1, step.version).integer(2, unixSeconds()).step() == SQLITE_DONE;
    if (!ok) break;
  }
  if (ok && exec(db, "COMMIT")) return true;
  (void)exec(db, "ROLLBACK");
  return false;
}

}  // namespace

// Every statement the store runs, prepared once when the database is opened.
struct SqliteAccountStore::Statements {
  // SQLite checks table names while preparing, so the tables must exist by now. The saving
  // statements insert or overwrite by primary key, so the caller need not know whether a row was
  // there. countPing starts a row at 1 and adds 1 on each conflict: three equal pings leave a
  // count of 3.
  explicit Statements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        findPlayer(db, "SELECT 1 FROM players WHERE key_hash = ?1"),
        addPlayer(db, "INSERT INTO players (key_hash, created) VALUES (?1, ?2)"),
        loadAccount(db,
                    "SELECT gems, inv, seasons, daily FROM accounts "
                    "WHERE key_hash = ?1 AND game = ?2"),
        saveAccount(db,
                    "INSERT INTO accounts (key_hash, game, gems, inv, seasons, daily) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (key_hash, game) DO UPDATE SET "
                    "gems = excluded.gems, inv = excluded.inv, seasons = excluded.seasons, "
                    "daily = excluded.daily"),
        loadMark(db,
                 "SELECT seq, applied FROM devices "
                 "WHERE key_hash = ?1 AND game = ?2 AND device = ?3"),
        saveMark(db,
                 "INSERT INTO devices (key_hash, game, device, seq, applied) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key_hash, game, device) DO "
                 "UPDATE SET seq = excluded.seq, applied = excluded.applied"),
        loadLast(db,
                 "SELECT key_hash, seq, joined FROM device_last WHERE game = ?1 AND device = ?2"),
        saveLast(db,
                 "INSERT INTO device_last (game, device, key_hash, seq, joined) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (game, device) DO UPDATE SET "
                 "key_hash = excluded.key_hash, seq = excluded.seq, joined = excluded.joined"),
        countPing(db,
                  "INSERT INTO pings (day, game, platform, first, count) "
                  "VALUES (?1, ?2, ?3, ?4, 1) ON CONFLICT (day, game, platform, first) "
                  "DO UPDATE SET count = count + 1"),
        countKeys(db, "SELECT count(*) FROM players"),
        listPings(db,
                  "SELECT day, game, platform, "
                  "sum(CASE WHEN first = 1 THEN count ELSE 0 END), "
                  "sum(CASE WHEN first = 0 THEN count ELSE 0 END) "
                  "FROM pings GROUP BY day, game, platform ORDER BY day, game, platform") {}

  Statement begin, commit, rollback;
  Statement findPlayer, addPlayer, loadAccount, saveAccount, loadMark, saveMark;
  // These go by game and device without the key, so a device has one row here even after it moves
  // to another key; loadMark and saveMark keep one for each key.
  Statement loadLast, saveLast;
  Statement countPing, countKeys, listPings;
};

namespace {

// Rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(SqliteAccountStore::Statements& statements) : statements_(statements) {
    // The temporary Use ends with this line, so the statement is already reset when the next
    // transaction needs it.
    begun_ = Statement::Use(statements_.begin).step() == SQLITE_DONE;
  }
  ~Transaction() {
    if (begun_ && !committed_) (void)Statement::Use(statements_.rollback).step();
  }
  [[nodiscard]] bool begun() const { return begun_; }
  // A failed COMMIT can leave the transaction open. committed_ then stays false and the destructor
  // rolls back, without which the next BEGIN would fail.
  bool commit() { return committed_ = Statement::Use(statements_.commit).step() == SQLITE_DONE; }

 private:
  SqliteAccountStore::Statements& statements_;
  bool begun_ = false;
  bool committed_ = false;
};

}  // namespace

// Takes over the handle; the destructor closes it.
SqliteAccountStore::SqliteAccountStore(sqlite3* db) : db_(db) {}

std::unique_ptr<SqliteAccountStore> SqliteAccountStore::open(const std::filesystem::path& folder,
                                                             Durability durability,
                                                             std::string& error) {
  // The error code is not looked at: if the folder is missing, opening the file below fails and
  // sets `error`.
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const auto file = folder / kDatabaseFileName;
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open the database " + file.string() + ": " + lastError(db);
    // SQLite can hand out a handle even when opening fails, and it must still be closed, but after
    // lastError has read the message from it.
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(db));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // In WAL mode FULL syncs the log at each commit, while NORMAL may lose the latest commits in a
  // power cut but keeps the file consistent.
  const char* synchronous =
      durability == Durability::powerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  // Services starting together on a new file: switching it to WAL can meet another's lock
  // without SQLite waiting for it, so set-up is tried again until the busy time-out passes.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  std::string why;
  for (;;) {
    bool walOn = false;
    {
      Statement wal(db, "PRAGMA journal_mode=WAL");
      Statement::Use use(wal);
      walOn = use.step() == SQLITE_ROW && use.columnText(0) == "wal";
    }
    why.clear();
    // The order matters: the statements can be prepared only once migrate has made the tables. A
    // failure anywhere leads to another full round or to the error below.
    if (walOn && exec(db, synchronous) && migrate(db, why) && store->prepare()) return store;
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY.
    const int code = sqlite3_errcode(db) & 0xff;
    const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED || (!walOn && code == SQLITE_OK);
    // A message in `why` means the file has a newer schema, which waiting cannot cure.
    if (!why.empty() || !busy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  error =
      "cannot set up the database " + file.string() + ": " + (why.empty() ? lastError(db) : why);
  return nullptr;
}

std::unique_ptr<SqliteAccountStore> SqliteAccountStore::openForReading(
    const std::filesystem::path& folder, std::string& error) {
  const auto file = folder / kDatabaseFileName;
  sqlite3* db = nullptr;
  // Without the CREATE flag a missing file is an error, not a new empty database.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    error = "cannot open the database " + file.string() + ": " + lastError(db);
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(db));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // No migration runs here, so a file without the tables of the latest step is refused: at version
  // 1 there is no device_last, and loadLast fails to prepare.
  if (!store->prepare()) {
    error = "cannot read the database " + file.string() + ": " + lastError(db);
    return nullptr;
  }
  return store;
}

// Builds a new set of statements and drops any earlier one, so the retry loop in open may call it
// again.
bool SqliteAccountStore::prepare() {
  statements_ = std::make_unique<Statements>(db_);
  const Statements& s = *statements_;
  // A database opened for reading has no use for the writing statements' success.
  return s.countKeys.ok() && s.listPings.ok() && s.findPlayer.ok() && s.loadAccount.ok() &&
         s.loadMark.ok() && s.loadLast.ok();
}

SqliteAccountStore::~SqliteAccountStore() {
  // The statements must go first: sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  statements_.reset();
  sqlite3_close(db_);
}

SyncResult SqliteAccountStore::sync(const std::string& keyHash, const SyncCall& call) {
  std::lock_guard lock(mutex_);
  SyncResult result;
  // Replaces whatever runSync had put in the result before it failed.
  if (!runSync(keyHash, call, result)) result = {SyncStatus::failed, {}};
  return result;
}

// True means that `result` holds an answer, which may be unknownKey; false means a database error,
// with the transaction rolled back.
bool SqliteAccountStore::runSync(const std::string& keyHash, const SyncCall& call,
                                 SyncResult& result) {
  Statements& s = *statements_;
  // Declared ahead of the Use objects, so they are reset before its destructor rolls back.
  Transaction transaction(s);
  if (!transaction.begun()) return false;

  {
    Statement::Use player(s.findPlayer);
    const int known = player.text(1, keyHash).step();
    if (known != SQLITE_ROW && known != SQLITE_DONE) return false;
    if (known == SQLITE_DONE) {
      // A join must name a key that is already stored; any other sync with a new key adds the
      // player.
      if (call.join) {
        result.status = SyncStatus::unknownKey;
        return true;  // nothing written; the transaction rolls back
      }
      Statement::Use add(s.addPlayer);
      if (add.text(1, keyHash).integer(2, unixSeconds()).step() != SQLITE_DONE) return false;
    }
  }

  // No stored row is not an error: the key's first sync for this game starts from a default
  // Account. The mark and the last sync below work the same way.
  Account account;
  {
    Statement::Use load(s.loadAccount);
    const int found = load.text(1, keyHash).text(2, call.game).step();
    if (found == SQLITE_ROW) {
      account = accountFromRow(
          {load.columnInteger(0), load.columnText(1), load.columnText(2), load.columnText(3)});
    } else if (found != SQLITE_DONE) {
      return false;
    }
  }

  DeviceMark mark;
  {
    Statement::Use device(s.loadMark);
    const int seen = device.text(1, keyHash).text(2, call.game).text(3, call.device).step();
    if (seen == SQLITE_ROW) {
      mark = {device.columnInteger(0), device.columnInteger(1)};
    } else if (seen != SQLITE_DONE) {
      return false;
    }
  }

  LastSync last;
  {
    Statement::Use device(s.loadLast);
    const int seen = device.text(1, call.game).text(2, call.device).step();
    if (seen == SQLITE_ROW) {
      last = {device.columnText(0), device.columnInteger(1), device.columnInteger(2) != 0};
    } else if (seen != SQLITE_DONE) {
      return false;
    }
  }

  // The saves below write the account, mark and last sync as they stand after this call, so it
  // must come between the loads and the saves.
  const SeqStep step = applySync(account, mark, last, keyHash, call);
  const AccountRow row = accountRow(account);
  Statement::Use save(s.saveAccount);
  save.text(1, keyHash)
      .text(2, call.game)
      .integer(3, row.gems)
      .text(4, row.inv)
      .text(5, row.seasons)
      .text(6, row.daily);
  if (save.step() != SQLITE_DONE) return false;
  Statement::Use remember(s.saveMark);
  remember.text(1, keyHash).text(2, call.game).text(3, call.device);
  if (remember.integer(4, mark.seq).integer(5, mark.applied).step() != SQLITE_DONE) return false;
  Statement::Use latest(s.saveLast);
  latest.text(1, call.game).text(2, call.device).text(3, last.keyHash).integer(4, last.seq);
  if (latest.integer(5, last.join ? 1 : 0).step() != SQLITE_DONE) return false;
  if (!transaction.commit()) return false;
  // Filled in after the commit, so `done` is not reported for changes that could still be lost to
  // a rollback.
  result = {SyncStatus::done, std::move(account), step};
  return true;
}

bool SqliteAccountStore::countHello(const std::string& utcDay, const Hello& hello) {
  std::lock_guard lock(mutex_);
  Statement::Use count(statements_->countPing);
  // `first` is part of the primary key, so first and repeated pings are counted in separate rows.
  count.text(1, utcDay).text(2, hello.game).text(3, hello.platform).integer(4, hello.first ? 1 : 0);
  return count.step() == SQLITE_DONE;
}

std::optional<ServiceStats> SqliteAccountStore::stats() {
  std::lock_guard lock(mutex_);
  ServiceStats stats;
  {
    Statement::Use keys(statements_->countKeys);
    if (keys.step() != SQLITE_ROW) return std::nullopt;
    stats.keys = keys.columnInteger(0);
  }
  Statement::Use pings(statements_->listPings);
  int step = SQLITE_ROW;
  // Ends on SQLITE_DONE or an error; an error part-way gives no stats at all instead of a short
  // list.
  while ((step = pings.step()) == SQLITE_ROW) {
    stats.pings.push_back({pings.columnText(0), pings.columnText(1), pings.columnText(2),
                           pings.columnInteger(3), pings.columnInteger(4)});
  }
  if (step != SQLITE_DONE) return std::nullopt;
  return stats;
}

bool SqliteAccountStore::ready() {
  std::lock_guard lock(mutex_);
  Statement::Use keys(statements_->countKeys);
  // count(*) gives a row even for an empty table, so anything else means that the database could
  // not be read.
  return keys.step() == SQLITE_ROW;
}

}  // namespace pellora::service
