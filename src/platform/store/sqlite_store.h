// SqliteStore: the key-value store as one SQLite database file, one table of text keys to
// text values, WAL journal, every write its own transaction, every value a bound parameter.
//
// A store that is busy for a moment (another program holding the file) never stays broken:
// the store waits for the lock a while, opens read-only when it must, and before each later
// write tries again to open the file for writing. A write that fails is kept and tried again
// with every later write (and once more when the store closes), so it is not lost for good.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellora {

inline constexpr std::string_view kStoreFileName = "pellora.db";

// How long the store waits for a lock held by another program, in milliseconds.
struct StoreWaits {
  int open = 2000;   // when the store opens: nothing is on screen yet that could stall
  int write = 1000;  // at each write, and for each attempt to reopen for writing
};

class SqliteStore final : public KeyValueStore {
 public:
  // Opens (creating when needed) the database at `file`. Never fails: a file that cannot be
  // opened for writing is read as it stands; one that cannot be read at all reads as empty.
  explicit SqliteStore(const std::filesystem::path& file, StoreWaits waits = {});
  ~SqliteStore() override;  // one last try of the writes still waiting
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // The value under `key`: a write still waiting to land counts as done.
  [[nodiscard]] std::optional<std::string> get(std::string_view key) override;
  // False when the write could not land now; it is then kept and tried again.
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;
  // Writes still waiting count as done.
  [[nodiscard]] bool anyKeyEndsWith(std::string_view suffix) override;

  // Whether the database could be opened and its table read.
  [[nodiscard]] bool usable() const { return db_ != nullptr; }
  // Why the database could not be opened at all; empty while it is usable.
  [[nodiscard]] const std::string& problem() const { return problem_; }
  // Whether the database is open for writing (not only read as it stood).
  [[nodiscard]] bool writable() const { return db_ != nullptr && writable_; }
  // Writes that failed and wait for the next write to try them again.
  [[nodiscard]] std::size_t waitingWrites() const { return waiting_.size(); }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  // Opens the file afresh: for writing when it can within `waitMs`, else read-only.
  void reopen(int waitMs);
  bool openForWriting(int waitMs);
  void openReadOnly();
  bool prepare();
  bool runWrite(sqlite3_stmt* statement);
  bool writeNow(std::string_view key, const std::optional<std::string>& value);
  // Records `value` (none: removal) for `key`, then tries every waiting write; whether the
  // one for `key` landed.
  bool write(std::string_view key, std::optional<std::string> value);
  void flush();  // tries every waiting write; those that land are done
  void close();

  std::filesystem::path file_;
  StoreWaits waits_;
  std::string problem_;
  sqlite3* db_ = nullptr;
  bool writable_ = false;
  Statement select_, upsert_, erase_;
  std::map<std::string, std::optional<std::string>, std::less<>> waiting_;
};

// The store file `pellora.db` inside `folder`, creating the folder when it is missing.
// A folder that cannot be made gives a store that reads as empty.
[[nodiscard]] std::unique_ptr<KeyValueStore> openStoreIn(const std::filesystem::path& folder);

}  // namespace pellora
