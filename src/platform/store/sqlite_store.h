// SqliteStore: the key-value store as one SQLite database file, one table of text keys to
// text values, WAL journal, every write its own transaction, every value a bound parameter.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellora {

inline constexpr std::string_view kStoreFileName = "pellora.db";

class SqliteStore final : public KeyValueStore {
 public:
  // Opens (creating when needed) the database at `file`. Never fails: a file that cannot be
  // opened or read gives a store that reads as empty and refuses writes.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  [[nodiscard]] std::optional<std::string> get(std::string_view key) override;
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;

  // Whether the database could be opened and its table read.
  [[nodiscard]] bool usable() const { return db_ != nullptr; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  bool prepare();
  bool runWrite(sqlite3_stmt* statement);
  void close();

  sqlite3* db_ = nullptr;
  Statement select_, upsert_, erase_;
};

// The store file `pellora.db` inside `folder`, creating the folder when it is missing.
// A folder that cannot be made gives a store that reads as empty.
[[nodiscard]] std::unique_ptr<KeyValueStore> openStoreIn(const std::filesystem::path& folder);

}  // namespace pellora
