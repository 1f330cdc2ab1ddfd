/*
 * Holds the table-making SQL for both stores as numbered steps and picks those a database still
 * lacks. The SQLite store reads its recorded version, asks pendingMigrations for the steps beyond
 * it, then runs and records each one; latestVersion lets it notice a database newer than its own
 * steps.
 */
#include "schema_migrations.h"

#include <algorithm>

namespace pellora::service {

namespace {

// Versions must rise through the array, as the functions below rely on the order. A step already
// recorded in a database is not run there again, so a changed table needs a new step at the end,
// not an edit to an old one.
constexpr Migration kSqlite[] = {
    {1, R"sql(
CREATE TABLE IF NOT EXISTS players (
  key_hash TEXT PRIMARY KEY NOT NULL,
  created INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS accounts (
  key_hash TEXT NOT NULL,
  game TEXT NOT NULL,
  gems INTEGER NOT NULL,
  inv TEXT NOT NULL,
  seasons TEXT NOT NULL,
  daily TEXT NOT NULL,
  PRIMARY KEY (key_hash, game)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS devices (
  key_hash TEXT NOT NULL,
  game TEXT NOT NULL,
  device TEXT NOT NULL,
  seq INTEGER NOT NULL,
  applied INTEGER NOT NULL,
  PRIMARY KEY (key_hash, game, device)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS pings (
  day TEXT NOT NULL,
  game TEXT NOT NULL,
  platform TEXT NOT NULL,
  first INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (day, game, platform, first)
) WITHOUT ROWID;
)sql"},
    // Each device's most recent sync, whatever the key: tells a take-over sent again from a
    // key taken back.
    {2, R"sql(
CREATE TABLE IF NOT EXISTS device_last (
  game TEXT NOT NULL,
  device TEXT NOT NULL,
  key_hash TEXT NOT NULL,
  seq INTEGER NOT NULL,
  joined INTEGER NOT NULL,
  PRIMARY KEY (game, device)
) WITHOUT ROWID;
)sql"},
};

// The same tables on a database server. Items, seasons and the daily gift stay JSON text, read
// and checked by the service like the SQLite copy.
constexpr Migration kPostgres[] = {
    {1, R"sql(
CREATE TABLE IF NOT EXISTS players (
  key_hash TEXT PRIMARY KEY,
  created BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
  key_hash TEXT NOT NULL,
  game TEXT NOT NULL,
  gems BIGINT NOT NULL,
  inv TEXT NOT NULL,
  seasons TEXT NOT NULL,
  daily TEXT NOT NULL,
  PRIMARY KEY (key_hash, game)
);
CREATE TABLE IF NOT EXISTS devices (
  key_hash TEXT NOT NULL,
  game TEXT NOT NULL,
  device TEXT NOT NULL,
  seq BIGINT NOT NULL,
  applied BIGINT NOT NULL,
  PRIMARY KEY (key_hash, game, device)
);
CREATE TABLE IF NOT EXISTS pings (
  day TEXT NOT NULL,
  game TEXT NOT NULL,
  platform TEXT NOT NULL,
  first INTEGER NOT NULL,
  count BIGINT NOT NULL,
  PRIMARY KEY (day, game, platform, first)
);
)sql"},
    {2, R"sql(
CREATE TABLE IF NOT EXISTS device_last (
  game TEXT NOT NULL,
  device TEXT NOT NULL,
  key_hash TEXT NOT NULL,
  seq BIGINT NOT NULL,
  joined INTEGER NOT NULL,
  PRIMARY KEY (game, device)
);
)sql"},
};

}  // namespace

std::span<const Migration> sqliteMigrations() {
  return kSqlite;
}

std::span<const Migration> postgresMigrations() {
  return kPostgres;
}

// Reads the last step alone, which is why versions must rise; no steps give 0.
int latestVersion(std::span<const Migration> steps) {
  return steps.empty() ? 0 : steps.back().version;
}

// With steps 1 and 2, a database at 0 gets both, one at 1 gets step 2, and one at 2 or higher gets
// an empty span, since the search then ends at steps.end(). The result is a view into `steps`, not
// a copy.
std::span<const Migration> pendingMigrations(std::span<const Migration> steps, int current) {
  const auto first = std::find_if(steps.begin(), steps.end(), [current](const Migration& step) {
    return step.version > current;
  });
  return steps.subspan(static_cast<std::size_t>(first - steps.begin()));
}

}  // namespace pellora::service
