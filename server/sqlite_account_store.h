// AccountStore in one SQLite file (WAL): one connection, one transaction per sync, every value
// a bound parameter. Accounts are rows keyed by the key's hash and the game.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "account_store.h"

struct sqlite3;

namespace pellora::service {

inline constexpr const char* kDatabaseFileName = "service.db";

enum class Durability {
  processCrash,  // a commit survives the process being killed (WAL, synchronous NORMAL)
  powerLoss,     // a commit also survives the machine losing power (fsync on every commit)
};

class SqliteAccountStore final : public AccountStore {
 public:
  // Opens or creates `service.db` in `folder` (made when missing). On failure returns none and
  // sets `error` to one line saying why.
  [[nodiscard]] static std::unique_ptr<SqliteAccountStore> open(const std::filesystem::path& folder,
                                                                Durability durability,
                                                                std::string& error);

  // Opens an existing database for reading only, alongside a running service.
  [[nodiscard]] static std::unique_ptr<SqliteAccountStore> openForReading(
      const std::filesystem::path& folder, std::string& error);

  ~SqliteAccountStore() override;
  SqliteAccountStore(const SqliteAccountStore&) = delete;
  SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

  [[nodiscard]] SyncResult sync(const std::string& keyHash, const SyncCall& call) override;
  bool countHello(const std::string& utcDay, const Hello& hello) override;
  [[nodiscard]] std::optional<ServiceStats> stats() override;
  [[nodiscard]] bool ready() override;

  struct Statements;  // prepared once, used under `mutex_`

 private:
  explicit SqliteAccountStore(sqlite3* db);
  bool prepare();
  bool runSync(const std::string& keyHash, const SyncCall& call, SyncResult& result);

  std::mutex mutex_;  // one writer at a time; SQLite serialises writers anyway
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace pellora::service
