/*
 * Keeps text keys and values in one SQLite table, and holds in memory the writes that have not
 * landed. `set` and `remove` go through `write`, which records the change in `waiting_`, reopens
 * the database if it is not writable, and has `flush` try everything recorded. `read` and
 * `anyKeyEndsWith` look in `waiting_` before the table, so callers see their latest change either
 * way. Opening tries a writable connection first, then an immutable read-only one.
 */
#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "platform/files/utf8_path.h"

namespace pellora {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY NOT NULL, v TEXT NOT NULL)";
constexpr const char* kSelect = "SELECT v FROM kv WHERE k = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (k, v) VALUES (?1, ?2) ON CONFLICT(k) DO UPDATE SET v = excluded.v";
constexpr const char* kErase = "DELETE FROM kv WHERE k = ?1";
// The length test keeps the start position at 1 or more, since `substr` counts a negative start
// from the end. For key `ab:cd` and suffix `cd` the start is 5 - 2 + 1 = 4, which picks out `cd`.
constexpr const char* kKeysEndingWith =
    "SELECT k FROM kv WHERE length(k) >= length(?1) AND substr(k, length(k) - length(?1) + 1) = ?1";

// The length is passed because a view need not end in a null. SQLITE_TRANSIENT makes SQLite copy
// the text, so the caller's may go away after the call.
bool bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

// "file:" URI of `file` opened as a file nothing else changes: an empty authority, then the
// path in UTF-8 with forward slashes ("file:///C:/Users/..." on Windows).
std::string immutableUri(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(file, error);
  if (error) full = file;
  const std::u8string generic = full.generic_u8string();
  const std::string path(generic.begin(), generic.end());
  std::string uri = path.starts_with('/') ? "file://" : "file:///";
  for (char c : path) {
    // Left bare, these would start an escape, the query or the fragment. `#` is 0x23, so it
    // becomes `%23`.
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    } else {
      uri += c;
    }
  }
  // `immutable=1` makes SQLite skip locking and change detection, so another program's lock does
  // not block the read.
  return uri + "?immutable=1";
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(const std::filesystem::path& file, StoreWaits waits)
    : file_(file), waits_(waits) {
  reopen(waits_.open);
}

SqliteStore::~SqliteStore() {
  if (!waiting_.empty()) {
    if (!writable_) reopen(waits_.write);
    flush();
  }
  close();
}

// `waiting_` is untouched, so kept writes outlive the old connection. If both attempts fail, `db_`
// stays null and `read` can answer only for waiting keys.
void SqliteStore::reopen(int waitMs) {
  close();
  if (!openForWriting(waitMs)) openReadOnly();
}

bool SqliteStore::openForWriting(int waitMs) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(utf8FromPath(file_).c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, waitMs);
  // WAL may be refused (read-only file, odd file system); the store works without it.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  // SQLite may open a write-protected file read-only despite the flags, so a successful open does
  // not prove that writes can land.
  if (!prepare() || sqlite3_db_readonly(db_, "main") != 0) {
    close();
    return false;
  }
  writable_ = true;
  problem_.clear();
  sqlite3_busy_timeout(db_, waits_.write);
  return true;
}

void SqliteStore::openReadOnly() {
  // A WAL database in a folder we may not write to cannot make its shared-memory file, and a
  // file another program holds cannot be read the usual way; either is still read, as an
  // unchanging file. Writes are then kept until the file can be opened for writing.
  const int readOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(immutableUri(file_).c_str(), &db_, readOnly, nullptr) != SQLITE_OK ||
      !prepare()) {
    // Copied before `close`, because the message belongs to the connection.
    problem_ = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    close();
    return;
  }
  problem_.clear();
}

void SqliteStore::close() {
  // Statements go before the connection: `sqlite3_close` refuses while one is still unfinalized.
  select_.reset();
  upsert_.reset();
  erase_.reset();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
  writable_ = false;
}

bool SqliteStore::prepare() {
  // A read-only file that already has the table still reads; one without it cannot be used.
  sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
  auto make = [this](const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const bool ok =
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
    out = Statement(raw, StatementDeleter{});
    return ok && raw != nullptr;
  };
  return make(kSelect, select_) && make(kUpsert, upsert_) && make(kErase, erase_);
}

StoreRead SqliteStore::read(std::string_view key) {
  // A waiting removal holds no value, so the key reads as missing even while its row is still in
  // the table.
  if (const auto it = waiting_.find(key); it != waiting_.end()) return {it->second};
  if (db_ == nullptr) return StoreRead::unreadable();
  sqlite3_stmt* statement = select_.get();
  StoreRead found = StoreRead::unreadable();
  const int step = bindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_ERROR;
  if (step == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    found = {text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string()};
  } else if (step == SQLITE_DONE) {
    found = {};  // no such key
  }
  // Comes after the text is copied, since a reset invalidates the column pointer. It also ends the
  // read and readies the statement for the next key.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return found;
}

// With no explicit transaction the step commits by itself, so SQLITE_DONE means the write landed.
// The reset follows a failure too, so that the statement can serve the next write.
bool SqliteStore::runWrite(sqlite3_stmt* statement) {
  const bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

bool SqliteStore::writeNow(std::string_view key, const std::optional<std::string>& value) {
  if (db_ == nullptr || !writable_) return false;
  sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
  if (!bindText(statement, 1, key) || (value && !bindText(statement, 2, *value))) {
    sqlite3_clear_bindings(statement);
    return false;
  }
  return runWrite(statement);
}

bool SqliteStore::write(std::string_view key, std::optional<std::string> value) {
  auto mine = waiting_.find(key);
  if (mine == waiting_.end()) mine = waiting_.emplace(std::string(key), std::nullopt).first;
  // One entry per key: if `a` = `1` is still waiting when `a` = `2` arrives, only `2` is tried.
  mine->second = std::move(value);
  if (!writable_) reopen(waits_.write);
  flush();
  return !waiting_.contains(key);
}

// Goes in key order, not order of arrival, which is enough because each key keeps just its latest
// value. A failed entry stays and the loop moves on.
void SqliteStore::flush() {
  for (auto it = waiting_.begin(); it != waiting_.end();)
    it = writeNow(it->first, it->second) ? waiting_.erase(it) : std::next(it);
}

bool SqliteStore::set(std::string_view key, std::string_view value) {
  return write(key, std::string(value));
}

bool SqliteStore::remove(std::string_view key) {
  return write(key, std::nullopt);
}

bool SqliteStore::anyKeyEndsWith(std::string_view suffix) {
  for (const auto& [key, value] : waiting_)
    if (value && key.ends_with(suffix)) return true;
  if (db_ == nullptr) return false;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, kKeysEndingWith, -1, &raw, nullptr) != SQLITE_OK) return false;
  // Finalizes the statement on each return below; one left open would make a later `sqlite3_close`
  // fail.
  const Statement statement(raw, StatementDeleter{});
  if (!bindText(raw, 1, suffix)) return false;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string key(text != nullptr ? text : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
    // A removal still waiting to land counts as done.
    if (const auto it = waiting_.find(key); it == waiting_.end() || it->second) return true;
  }
  return false;
}

std::unique_ptr<KeyValueStore> openStoreIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // On failure the open below fails too and the store reads as empty.
  return std::make_unique<SqliteStore>(folder / kStoreFileName, StoreWaits{});
}

}  // namespace pellora
