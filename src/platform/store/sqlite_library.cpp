/*
 * Loads SQLite by name and fills the SqliteApi table with its functions, loadSqlite passing
 * fillSqlite to the loader as the step that binds them.
 */
#include "platform/store/sqlite_library.h"

namespace pellora {

namespace {

// Relies on `library` and `table` being the parameter names where it is used.
#define PELLORA_BIND(function) PELLORA_BIND_FUNCTION(library, table, function)

std::string fillSqlite(dynlib::SharedLibrary& library, SqliteApi& table) {
  // Stops at the first function that fails to bind. One added to SqliteApi must be added here too.
  const bool whole = PELLORA_BIND(sqlite3_bind_text) && PELLORA_BIND(sqlite3_busy_timeout) &&
                     PELLORA_BIND(sqlite3_clear_bindings) && PELLORA_BIND(sqlite3_close) &&
                     PELLORA_BIND(sqlite3_column_bytes) && PELLORA_BIND(sqlite3_column_text) &&
                     PELLORA_BIND(sqlite3_db_readonly) && PELLORA_BIND(sqlite3_errmsg) &&
                     PELLORA_BIND(sqlite3_exec) && PELLORA_BIND(sqlite3_finalize) &&
                     PELLORA_BIND(sqlite3_open_v2) && PELLORA_BIND(sqlite3_prepare_v2) &&
                     PELLORA_BIND(sqlite3_prepare_v3) && PELLORA_BIND(sqlite3_reset) &&
                     PELLORA_BIND(sqlite3_step);
  // An empty string means success.
  return whole ? std::string() : library.error();
}

#undef PELLORA_BIND

}  // namespace

dynlib::LoadedTable<SqliteApi> loadSqlite(const std::string& name) {
  return dynlib::loadTable<SqliteApi>(name, &fillSqlite);
}

}  // namespace pellora
