/*
 * Keeps accounts in PostgreSQL through a bounded pool of connections. `attempt` borrows a
 * connection through a `Lease`, runs a piece of work on it and, by the outcome, ends or tries
 * again on a fresh lease. The pool is the idle list and the count of opened connections, both
 * under one mutex that is not held while connecting or running SQL. `open` migrates the tables
 * before it prepares the statements, because preparing needs the tables to be there. A sync loads
 * its rows, lets `applySync` work on them in memory, and saves them before the commit.
 */
#include "postgres_account_store.h"

#include <chrono>
#include <optional>
#include <thread>

#include "account_row.h"
#include "postgres_connection.h"
#include "schema_migrations.h"

namespace pellora::service {

namespace {

// Tries of one transaction before the store gives up on it. A sync that is tried again after a
// broken connection may already have been committed: it then counts as a replay of its own
// `seq`, which changes nothing more.
constexpr int kAttempts = 5;

// Held while tables are made or migrated, so that instances starting together take turns.
constexpr const char* kMigrationLock = "7418529630";

// `name` is what `runPrepared` is called with, and `params` must match the placeholders in `sql`:
// "save_sync" uses $1 to $9, hence 9.
struct Prepared {
  const char* name;
  const char* sql;
  int params;
};

// Prepared statements belong to one session, so each connection prepares the whole table before it
// enters the pool. The order of the columns and parameters is relied on by the code that reads
// rows by number and passes values by position; change both together.
constexpr Prepared kStatements[] = {
    {"find_player", "SELECT 1 FROM players WHERE key_hash = $1", 1},
    {"add_player",
     "INSERT INTO players (key_hash, created) VALUES ($1, $2) ON CONFLICT (key_hash) DO NOTHING",
     2},
    {"lock_account",
     "SELECT gems, inv, seasons, daily FROM accounts WHERE key_hash = $1 AND game = $2 "
     "FOR UPDATE",
     2},
    {"make_account",
     "INSERT INTO accounts (key_hash, game, gems, inv, seasons, daily) "
     "VALUES ($1, $2, 0, '[]', '{}', '{}') ON CONFLICT (key_hash, game) DO NOTHING",
     2},
    {"load_mark",
     "SELECT seq, applied FROM devices WHERE key_hash = $1 AND game = $2 AND device = $3", 3},
    // The account and the device's mark in one statement.
    {"save_sync",
     "WITH saved AS (UPDATE accounts SET gems = $3, inv = $4, seasons = $5, daily = $6 "
     "WHERE key_hash = $1 AND game = $2) "
     "INSERT INTO devices (key_hash, game, device, seq, applied) VALUES ($1, $2, $7, $8, $9) "
     "ON CONFLICT (key_hash, game, device) DO UPDATE SET seq = excluded.seq, "
     "applied = excluded.applied",
     9},
    {"load_last", "SELECT key_hash, seq, joined FROM device_last WHERE game = $1 AND device = $2",
     2},
    {"save_last",
     "INSERT INTO device_last (game, device, key_hash, seq, joined) VALUES ($1, $2, $3, $4, $5) "
     "ON CONFLICT (game, device) DO UPDATE SET key_hash = excluded.key_hash, seq = excluded.seq, "
     "joined = excluded.joined",
     5},
    {"count_ping",
     "INSERT INTO pings (day, game, platform, first, count) VALUES ($1, $2, $3, $4, 1) "
     "ON CONFLICT (day, game, platform, first) DO UPDATE SET count = pings.count + 1",
     4},
    {"count_keys", "SELECT count(*) FROM players", 0},
    {"list_pings",
     "SELECT day, game, platform, sum(CASE WHEN first = 1 THEN count ELSE 0 END), "
     "sum(CASE WHEN first = 0 THEN count ELSE 0 END) FROM pings "
     "GROUP BY day, game, platform ORDER BY day, game, platform",
     0},
};

// Text rather than a number, because parameters are sent to the server as text.
std::string unixSeconds() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count());
}

// Makes or migrates the tables in one transaction, under a lock all instances share. On
// failure `error` holds the first thing that went wrong.
bool migrate(PgConnection& db, std::string& error) {
  // Chained with `&&` below, so the first failure skips the steps after it, and its message is not
  // overwritten by a later one.
  const auto ran = [&](const PgResult& result) {
    if (!result.ok() && error.empty()) error = result.error();
    return result.ok();
  };
  const auto steps = postgresMigrations();
  // The advisory lock belongs to the transaction, so COMMIT, ROLLBACK or a lost connection
  // releases it. The version is read only after it: asked for earlier, it could be one that
  // another instance is just about to change.
  bool ok = ran(db.run("BEGIN")) &&
            ran(db.run("SELECT pg_advisory_xact_lock($1::bigint)", {kMigrationLock})) &&
            ran(db.run(kCreateVersionTable));
  // An empty version table gives 0, so a new database starts before the first migration. The null
  // result stands for a query that was not run, and is not ok.
  const PgResult version =
      ok ? db.run("SELECT coalesce(max(version), 0) FROM schema_version") : PgResult(nullptr);
  ok = ok && ran(version) && version.rows() == 1;
  const int current = ok ? static_cast<int>(version.integer(0, 0)) : 0;
  // A database ahead of this program is refused rather than used, since its tables may no longer
  // fit the statements here.
  if (ok && current > latestVersion(steps)) {
    error = "the database is of a newer pellora-service (schema version " +
            std::to_string(current) + ")";
    ok = false;
  }
  // After a failure the range is empty, so no step runs and control falls through to the rollback.
  for (const Migration& step : ok ? pendingMigrations(steps, current) : steps.first(0)) {
    // The step and its version row are in the same transaction, so the recorded version cannot run
    // ahead of the tables or lag behind them.
    ok = ran(db.runScript(step.sql)) &&
         ran(db.run("INSERT INTO schema_version (version, applied) VALUES ($1, $2)",
                    {std::to_string(step.version), unixSeconds()}));
    if (!ok) break;
  }
  if (ok && ran(db.run("COMMIT"))) return true;
  // Taken before the ROLLBACK, which would replace the connection's last message.
  if (error.empty()) error = db.error();
  (void)db.run("ROLLBACK");
  return false;
}

// Makes the key (or, for a take-over, finds it) and the account's row, then locks the row into
// `row`. None when the sync goes on; otherwise how it ended.
std::optional<PgOutcome> makeAccount(PgConnection& db, const std::string& keyHash,
                                     const SyncCall& call, PgResult& row, SyncResult& result) {
  // A take-over must name a key that exists, so it does not add one. An unknown key is a final
  // answer and not a failure: `done` keeps `attempt` from trying again, and the status tells the
  // caller.
  if (call.join) {
    const PgResult known = db.runPrepared("find_player", {keyHash});
    if (!known.ok()) return abandon(db, known);
    if (known.rows() == 0) {
      (void)db.run("ROLLBACK");
      result.status = SyncStatus::unknownKey;
      return PgOutcome::done;
    }
  } else {
    // The key may be there already, from another game or from a sync running at the same time; the
    // insert then changes nothing and still succeeds.
    const PgResult added = db.runPrepared("add_player", {keyHash, unixSeconds()});
    if (!added.ok()) return abandon(db, added);
  }
  // When two syncs make the same account at once, the second insert waits for the first
  // transaction to end. If that one committed, this insert does nothing, and the statement below
  // finds the committed row and locks it.
  const PgResult made = db.runPrepared("make_account", {keyHash, call.game});
  if (!made.ok()) return abandon(db, made);
  row = db.runPrepared("lock_account", {keyHash, call.game});
  // A missing row is no server error, so `abandon` finds nothing to retry on a healthy connection
  // and reports `failed`.
  if (!row.ok() || row.rows() != 1) return abandon(db, row);
  return std::nullopt;
}

PgOutcome runSync(PgConnection& db, const std::string& keyHash, const SyncCall& call,
                  SyncResult& result) {
  // The row lock below is what keeps syncs apart, whatever the server's default isolation.
  if (!db.run("BEGIN ISOLATION LEVEL READ COMMITTED").ok()) {
    // No transaction was begun, so there is nothing to roll back and `abandon` is not needed; only
    // a broken connection is worth another try.
    return db.healthy() ? PgOutcome::failed : PgOutcome::again;
  }
  // From here on the account's row is locked: every other sync of this key and game, from
  // any instance, waits for this one's commit. An account's row exists only beside its key's.
  PgResult row = db.runPrepared("lock_account", {keyHash, call.game});
  if (!row.ok()) return abandon(db, row);
  // The first sync of this key and game: there was no row to lock, so it is made and then locked.
  // The function goes on only with `row` holding exactly one row.
  if (row.rows() == 0) {
    if (const auto ended = makeAccount(db, keyHash, call, row, result)) return *ended;
  }
  Account account =
      accountFromRow({row.integer(0, 0), row.text(0, 1), row.text(0, 2), row.text(0, 3)});

  // Read after the lock: the mark the last sync of this account committed.
  const PgResult seen = db.runPrepared("load_mark", {keyHash, call.game, call.device});
  if (!seen.ok()) return abandon(db, seen);
  // Keeps its default values for a device that has not yet synced this account.
  DeviceMark mark;
  if (seen.rows() == 1) mark = {seen.integer(0, 0), seen.integer(0, 1)};

  // Looked up by game and device without the key, so it finds the device's last sync even when
  // that was made with another key.
  const PgResult latest = db.runPrepared("load_last", {call.game, call.device});
  if (!latest.ok()) return abandon(db, latest);
  LastSync last;
  if (latest.rows() == 1)
    last = {latest.text(0, 0), latest.integer(0, 1), latest.integer(0, 2) != 0};

  // The rules of a sync are applied here, in memory; the statements below write what `account`,
  // `mark` and `last` hold after this call.
  const SeqStep step = applySync(account, mark, last, keyHash, call);
  const AccountRow saved = accountRow(account);
  // PostgreSQL runs the UPDATE inside the WITH even though nothing selects from it, so a single
  // round trip writes both rows.
  const PgResult save =
      db.runPrepared("save_sync", {keyHash, call.game, std::to_string(saved.gems), saved.inv,
                                   saved.seasons, saved.daily, call.device,
                                   std::to_string(mark.seq), std::to_string(mark.applied)});
  if (!save.ok()) return abandon(db, save);
  const PgResult remembered = db.runPrepared(
      "save_last",
      {call.game, call.device, last.keyHash, std::to_string(last.seq), last.join ? "1" : "0"});
  if (!remembered.ok()) return abandon(db, remembered);
  const PgResult committed = db.run("COMMIT");
  if (!committed.ok()) return abandon(db, committed);
  // Filled in only after the commit has succeeded, so a transaction that failed is not reported as
  // done.
  result = {SyncStatus::done, std::move(account), step};
  return PgOutcome::done;
}

}  // namespace

// Hands its connection back to the pool, or drops it when it broke.
class PostgresAccountStore::Lease {
 public:
  explicit Lease(PostgresAccountStore& store) : store_(store), connection_(store.take(timedOut_)) {}
  // Only a lease that holds a connection has a place in the pool to hand back: one that timed
  // out took none, and `take` already freed the place of a connection it could not make.
  ~Lease() {
    if (connection_) store_.give(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  [[nodiscard]] PgConnection* get() const { return connection_.get(); }
  [[nodiscard]] bool timedOut() const { return timedOut_; }

 private:
  PostgresAccountStore& store_;
  // Must be declared before `connection_`: members are initialized in this order, and `take`
  // writes to this flag while `connection_` is being initialized. The other way round, the default
  // would overwrite its answer.
  bool timedOut_ = false;
  std::unique_ptr<PgConnection> connection_;
};

// At least one connection is allowed: with a limit of 0, `take` could neither open one nor be
// handed one, and each call would time out.
PostgresAccountStore::PostgresAccountStore(std::string conninfo, const PostgresSettings& settings)
    : conninfo_(std::move(conninfo)),
      settings_(settings),
      limit_(std::max<std::size_t>(settings.connections, 1)) {}

// Defined here, where `PgConnection` is a complete type; the header only declares it, and the idle
// list has to delete its connections.
PostgresAccountStore::~PostgresAccountStore() = default;

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::open(const std::string& conninfo,
                                                                 std::size_t connections,
                                                                 std::string& error) {
  PostgresSettings settings;
  settings.connections = connections;
  return open(conninfo, settings, error);
}

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::open(const std::string& conninfo,
                                                                 const PostgresSettings& settings,
                                                                 std::string& error) {
  // `first` goes through the steps one by one rather than through `newConnection`, so the
  // migration runs before `prepare` has set the statement timeout and is not cut short by it.
  std::unique_ptr<PostgresAccountStore> store(new PostgresAccountStore(conninfo, settings));
  auto first = PgConnection::connect(conninfo, error);
  if (!first) return nullptr;
  std::string why;
  if (!migrate(*first, why)) {
    error =
        "cannot set up the " + describeDatabase(conninfo) + ": " + withoutPassword(why, conninfo);
    return nullptr;
  }
  if (!store->prepare(*first, error)) return nullptr;
  store->adopt(std::move(first));
  return store;
}

std::unique_ptr<PostgresAccountStore> PostgresAccountStore::openForReading(
    const std::string& conninfo, std::string& error) {
  // One connection is enough for a single reader. Without a migration, missing tables show up as a
  // failed `prepare`, and `error` says so.
  PostgresSettings one;
  one.connections = 1;
  std::unique_ptr<PostgresAccountStore> store(new PostgresAccountStore(conninfo, one));
  auto first = store->newConnection(error);
  if (!first) return nullptr;
  store->adopt(std::move(first));
  return store;
}

// Counts the connection before giving it, because `give` subtracts one for a broken connection and
// the unsigned count would wrap below zero. The lock is released first, as `give` takes the same
// mutex.
void PostgresAccountStore::adopt(std::unique_ptr<PgConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    ++opened_;
  }
  give(std::move(connection));
}

bool PostgresAccountStore::prepare(PgConnection& connection, std::string& error) const {
  // PostgreSQL reads a bare number here as milliseconds, so the default gives 5000, or five
  // seconds. The setting lasts as long as the session.
  const std::string timeout =
      "SET statement_timeout = " + std::to_string(settings_.statementTimeout.count());
  if (!connection.run(timeout.c_str()).ok()) {
    error = "cannot set up the " + describeDatabase(conninfo_) + ": " +
            withoutPassword(connection.error(), conninfo_);
    return false;
  }
  for (const Prepared& statement : kStatements) {
    if (!connection.prepare(statement.name, statement.sql, statement.params)) {
      error = "cannot read the " + describeDatabase(conninfo_) + ": " +
              withoutPassword(connection.error(), conninfo_);
      return false;
    }
  }
  return true;
}

std::unique_ptr<PgConnection> PostgresAccountStore::newConnection(std::string& error) {
  auto connection = PgConnection::connect(conninfo_, error);
  if (!connection || !prepare(*connection, error)) return nullptr;
  return connection;
}

// Prefers an idle connection, then a new one within the limit, and waits only when neither is
// possible. With a limit of 2 and both lent out, a third caller waits until `give` returns one or
// frees its place.
std::unique_ptr<PgConnection> PostgresAccountStore::take(bool& timedOut) {
  {
    std::unique_lock lock(mutex_);
    const auto free = [this] { return !idle_.empty() || opened_ < limit_; };
    if (!free()) {
      ++waits_;
      // The mutex is released during the wait, and the condition is checked again on each wake-up,
      // since another caller may have been quicker.
      if (!returned_.wait_for(lock, settings_.poolWait, free)) {
        ++timeouts_;
        timedOut = true;
        return nullptr;
      }
    }
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    // The place is reserved under the lock, but the connection is made after it is released:
    // connecting can take seconds, and other callers must still be able to take and give.
    ++opened_;
  }
  std::string error;
  auto connection = newConnection(error);
  if (!connection) give(nullptr);  // the place it held is free again
  return connection;
}

// Accepts null for a place whose connection could not be made. Null and broken connections lower
// the count, so a waiting caller may open a new one in that place.
void PostgresAccountStore::give(std::unique_ptr<PgConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    if (connection && connection->healthy()) {
      idle_.push_back(std::move(connection));
    } else {
      --opened_;
    }
  }
  // One call frees one place, so waking one waiter is enough.
  returned_.notify_one();
}

bool PostgresAccountStore::attempt(const std::function<PgOutcome(PgConnection&)>& work) {
  for (int tries = 0; tries < kAttempts; ++tries) {
    // Pauses of 2, 4, 6 and 8 ms come before the second to fifth tries, 20 ms in all. The lease of
    // the previous try has ended by then, so no connection is held while sleeping.
    if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2 * tries));
    Lease lease(*this);
    if (lease.timedOut()) return false;    // busy: the client is told to try again later
    if (lease.get() == nullptr) continue;  // the server may be back in a moment
    switch (work(*lease.get())) {
      case PgOutcome::done:
        return true;
      case PgOutcome::failed:
        return false;
      case PgOutcome::again:
        // Leaves only the switch; the loop goes on with the next try and a new lease.
        break;
    }
  }
  return false;
}

SyncResult PostgresAccountStore::sync(const std::string& keyHash, const SyncCall& call) {
  SyncResult result;
  const bool done = attempt([&](PgConnection& db) {
    // Clears what an earlier try may have left behind.
    result = {};
    return runSync(db, keyHash, call, result);
  });
  return done ? result : SyncResult{SyncStatus::failed, {}};
}

bool PostgresAccountStore::countHello(const std::string& utcDay, const Hello& hello) {
  return attempt([&](PgConnection& db) {
    const PgResult counted =
        db.runPrepared("count_ping", {utcDay, hello.game, hello.platform, hello.first ? "1" : "0"});
    if (counted.ok()) return PgOutcome::done;
    // The statement runs outside an explicit transaction and so is one by itself: after an error
    // there is nothing to roll back.
    return counted.retryable() || !db.healthy() ? PgOutcome::again : PgOutcome::failed;
  });
}

std::optional<ServiceStats> PostgresAccountStore::stats() {
  ServiceStats stats;
  const bool read = attempt([&](PgConnection& db) {
    // The rows are appended below, so a second try must start from an empty list.
    stats = {};
    const PgResult keys = db.runPrepared("count_keys", {});
    const PgResult pings = db.runPrepared("list_pings", {});
    if (!keys.ok() || !pings.ok() || keys.rows() != 1) {
      return db.healthy() ? PgOutcome::failed : PgOutcome::again;
    }
    stats.keys = keys.integer(0, 0);
    for (int row = 0; row < pings.rows(); ++row) {
      stats.pings.push_back({pings.text(row, 0), pings.text(row, 1), pings.text(row, 2),
                             pings.integer(row, 3), pings.integer(row, 4)});
    }
    return PgOutcome::done;
  });
  if (!read) return std::nullopt;
  return stats;
}

std::optional<PoolFigures> PostgresAccountStore::poolFigures() const {
  std::lock_guard lock(mutex_);
  const auto open = static_cast<std::int64_t>(opened_);
  // With 5 opened and 2 idle, this reports 5 open and 3 in use. A place whose connection is still
  // being made counts as in use.
  return PoolFigures{open, open - static_cast<std::int64_t>(idle_.size()), waits_, timeouts_};
}

bool PostgresAccountStore::ready() {
  // Asks through the pool, so it may wait as long as a request would, and it is false when no
  // connection comes free in time. The query is needed because an idle connection may have been
  // lost unnoticed.
  Lease lease(*this);
  return lease.get() != nullptr && lease.get()->run("SELECT 1").ok();
}

}  // namespace pellora::service
