// The tables of each store and the steps that bring an older database up to date. A store
// records each step it has applied in its `schema_version` table (made by the first step that
// finds it missing); a database from before that table is at version 0, and its tables are
// made with IF NOT EXISTS, so it is taken over as it stands.
#pragma once

#include <span>

namespace pellora::service {

struct Migration {
  int version = 0;  // 1, 2, ...: the version the database has after this step
  const char* sql = "";
};

// The version table, in the SQL both stores understand.
inline constexpr const char* kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version ("
    "version INTEGER PRIMARY KEY NOT NULL, applied BIGINT NOT NULL)";

[[nodiscard]] std::span<const Migration> sqliteMigrations();
[[nodiscard]] std::span<const Migration> postgresMigrations();

// The version the given steps lead to.
[[nodiscard]] int latestVersion(std::span<const Migration> steps);

// The steps a database at `current` still needs, in order.
[[nodiscard]] std::span<const Migration> pendingMigrations(std::span<const Migration> steps,
                                                           int current);

}  // namespace pellora::service
