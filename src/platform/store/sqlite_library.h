// SQLite, loaded when a file store is first opened rather than with the program: the game
// opens its store only after its first frame. The table holds the functions the store calls,
// typed from SQLite's own header, so that every call is checked against it.
#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/dynlib/loaded_table.h"

namespace pellora {

struct SqliteApi {
  decltype(&::sqlite3_bind_text) sqlite3_bind_text;
  decltype(&::sqlite3_busy_timeout) sqlite3_busy_timeout;
  decltype(&::sqlite3_clear_bindings) sqlite3_clear_bindings;
  decltype(&::sqlite3_close) sqlite3_close;
  decltype(&::sqlite3_column_bytes) sqlite3_column_bytes;
  decltype(&::sqlite3_column_text) sqlite3_column_text;
  decltype(&::sqlite3_db_readonly) sqlite3_db_readonly;
  decltype(&::sqlite3_errmsg) sqlite3_errmsg;
  decltype(&::sqlite3_exec) sqlite3_exec;
  decltype(&::sqlite3_finalize) sqlite3_finalize;
  decltype(&::sqlite3_open_v2) sqlite3_open_v2;
  decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2;
  decltype(&::sqlite3_prepare_v3) sqlite3_prepare_v3;
  decltype(&::sqlite3_reset) sqlite3_reset;
  decltype(&::sqlite3_step) sqlite3_step;
};

// Loads SQLite under `name` once for the process.
[[nodiscard]] dynlib::LoadedTable<SqliteApi> loadSqlite(const std::string& name);

}  // namespace pellora
