// Where the service keeps accounts and ping counts. One small interface, so a database server
// can stand in for the embedded SQLite file when several instances share the load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hello_body.h"
#include "sync_rules.h"

namespace pellora::service {

enum class SyncStatus {
  done,        // applied and stored; `account` holds the totals
  unknownKey,  // a take-over of a key the service has never seen: nothing was created
  failed,      // the store could not complete the sync; nothing was changed
};

struct SyncResult {
  SyncStatus status = SyncStatus::failed;
  Account account;
  SeqStep step = SeqStep::fresh;  // how the sync's number was read, when done
};

struct PingCount {
  std::string day;  // UTC date, YYYY-MM-DD
  std::string game;
  std::string platform;
  std::int64_t first = 0;
  std::int64_t returning = 0;
  bool operator==(const PingCount&) const = default;
};

struct ServiceStats {
  std::int64_t keys = 0;
  std::vector<PingCount> pings;  // by day, game, platform
};

// A connection pool's figures, for the metrics.
struct PoolFigures {
  std::int64_t open = 0;
  std::int64_t inUse = 0;
  std::int64_t waits = 0;     // a request found every connection lent out and waited
  std::int64_t timeouts = 0;  // ... and gave up
};

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // Runs one sync for the key whose hash is `keyHash`, all or nothing: loads the key's account
  // in `call.game` and the device's mark, applies the sync rules and stores the result. An
  // unknown key is created by a normal sync and refused (unknownKey) by a take-over.
  [[nodiscard]] virtual SyncResult sync(const std::string& keyHash, const SyncCall& call) = 0;

  // Adds one ping to the count of its UTC day, game, platform and first/returning.
  virtual bool countHello(const std::string& utcDay, const Hello& hello) = 0;

  // Number of keys and every ping count; none when the store cannot be read.
  [[nodiscard]] virtual std::optional<ServiceStats> stats() = 0;

  // Whether the database answers now (for a readiness check).
  [[nodiscard]] virtual bool ready() = 0;

  // The connection pool's figures; none for a store without a pool.
  [[nodiscard]] virtual std::optional<PoolFigures> poolFigures() const { return std::nullopt; }
};

}  // namespace pellora::service
