// SyncClient: keeps the meta record in step with the game's web service under the player key,
// so the player's gems, looks and season progress follow the key onto every device. It sends
// what changed here since the last sync, merges the service's totals into the record, and
// takes over a key typed in from another device ("join").
//
// Everything runs on the interface thread; the request completes later, through the network
// client's `deliver`. At most one sync is out at a time: a sync asked for meanwhile sends
// nothing and ends "offline", and the record's dirty state makes the next one send it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "meta/meta_store.h"
#include "online/player_key.h"
#include "online/sync_wire.h"
#include "platform/net/http_client.h"

namespace pellora::online {

enum class SyncOutcome { ok, unknown, offline };

// "ok", "unknown" or "offline".
[[nodiscard]] std::string_view outcomeText(SyncOutcome outcome);

// What the sync needs of the hub that owns the record.
struct SyncHooks {
  // The hub's meta store; null while there is none.
  std::function<meta::MetaStore*()> store;
  // Whether the hub's catalogue has an item of that id.
  std::function<bool(std::string_view)> inCatalogue;
  // Puts an equipped item of a game slot into force (after the sync gave it).
  std::function<void(std::string_view slot, std::string_view item)> apply;
  // Rebuilds the panel last opened when a panel is open, so it shows the new counts.
  std::function<void()> rebuildPanel;
};

struct SyncOptions {
  std::optional<std::string> join;  // a key in stored form to take over
  bool keepalive = false;           // must complete even when the program closes right after
};

class SyncClient {
 public:
  // `base` is the web service's address ("https://host[:port]"); `game` the game identifier.
  // `keys` and `http` outlive this.
  SyncClient(PlayerKeys& keys, net::HttpClient& http, std::string base, std::string game,
             SyncHooks hooks);
  ~SyncClient();
  SyncClient(const SyncClient&) = delete;
  SyncClient& operator=(const SyncClient&) = delete;

  using Done = std::function<void(SyncOutcome)>;
  // Starts a sync; `done` gets its outcome. When nothing can be sent (no store, a sync out,
  // the key off without a key to take over) `done` runs at once with "offline".
  void sync(SyncOptions options, Done done = {});

  // The record's signature now; empty without a store.
  [[nodiscard]] std::string sig() const;
  // Whether the record has changed since the last successful sync of this run (always before
  // the first one).
  [[nodiscard]] bool dirty() const;
  [[nodiscard]] bool syncing() const { return syncing_; }

 private:
  void finish(SyncOutcome outcome, const Done& done);

  PlayerKeys& keys_;
  net::HttpClient& http_;
  std::string base_;
  std::string game_;
  SyncHooks hooks_;
  bool syncing_ = false;
  std::string lastSig_;
  // Completions that arrive after this client is gone find this expired and do nothing.
  std::shared_ptr<SyncClient*> self_;
};

}  // namespace pellora::online
