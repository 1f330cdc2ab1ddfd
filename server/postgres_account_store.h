// AccountStore on a PostgreSQL server, shared by any number of service instances. Each sync is
// one transaction that first locks the account's row (SELECT ... FOR UPDATE), so syncs of one
// key and game from any instance take turns and every rule holds as with one process; pings
// are single atomic statements. A serialization failure, a deadlock or a lost connection runs
// the transaction again, a bounded number of times. Connections come from a small pool.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account_store.h"

namespace pellora::service {

class PgConnection;
enum class PgOutcome;

struct PostgresSettings {
  std::size_t connections = 16;  // kept open at most
  // A statement that runs (or waits for a lock) longer is cancelled and its sync fails (503).
  std::chrono::milliseconds statementTimeout{5000};
  // A request that finds every connection lent out waits this long, then fails (503).
  std::chrono::milliseconds poolWait{2000};
};

class PostgresAccountStore final : public AccountStore {
 public:
  // Connects with `conninfo` (a postgresql:// URL or key=value string; it may hold a password
  // and is never shown), creates or migrates the tables, and keeps up to `connections`
  // connections. On failure returns none and sets `error` to one line saying why.
  [[nodiscard]] static std::unique_ptr<PostgresAccountStore> open(const std::string& conninfo,
                                                                  std::size_t connections,
                                                                  std::string& error);
  [[nodiscard]] static std::unique_ptr<PostgresAccountStore> open(const std::string& conninfo,
                                                                  const PostgresSettings& settings,
                                                                  std::string& error);

  // Connects for reading beside running services: no tables are made or changed.
  [[nodiscard]] static std::unique_ptr<PostgresAccountStore> openForReading(
      const std::string& conninfo, std::string& error);

  ~PostgresAccountStore() override;
  PostgresAccountStore(const PostgresAccountStore&) = delete;
  PostgresAccountStore& operator=(const PostgresAccountStore&) = delete;

  [[nodiscard]] SyncResult sync(const std::string& keyHash, const SyncCall& call) override;
  bool countHello(const std::string& utcDay, const Hello& hello) override;
  [[nodiscard]] std::optional<ServiceStats> stats() override;
  [[nodiscard]] bool ready() override;
  [[nodiscard]] std::optional<PoolFigures> poolFigures() const override;

  // A pooled connection, handed back when done (or dropped when it broke).
  class Lease;

 private:
  PostgresAccountStore(std::string conninfo, const PostgresSettings& settings);
  // A new connection with every statement prepared; none (and `error`) when it failed.
  [[nodiscard]] std::unique_ptr<PgConnection> newConnection(std::string& error);
  bool prepare(PgConnection& connection, std::string& error) const;
  // Puts a connection made outside `take` into the pool.
  void adopt(std::unique_ptr<PgConnection> connection);
  // Runs `work` on a pooled connection until it is done or failed, at most a few times.
  bool attempt(const std::function<PgOutcome(PgConnection&)>& work);
  // A connection from the pool, or a new one; none when none came within the pool wait
  // (`timedOut` set) or a new one could not be made.
  [[nodiscard]] std::unique_ptr<PgConnection> take(bool& timedOut);
  void give(std::unique_ptr<PgConnection> connection);

  const std::string conninfo_;  // secret: never logged
  const PostgresSettings settings_;
  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  std::size_t opened_ = 0;
  std::int64_t waits_ = 0;
  std::int64_t timeouts_ = 0;
};

}  // namespace pellora::service
