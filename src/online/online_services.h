// OnlineServices: the online work the hub hands over to once it has started: the sync
// triggers, the seasons refresh and the timed update check, plus the player key and its
// actions. One per run of the hub; everything on the interface thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/key_actions.h"
#include "online/player_key.h"
#include "online/seasons_refresh.h"
#include "online/sync_client.h"
#include "platform/net/http_client.h"
#include "platform/time/timer_queue.h"

namespace pellora {
class KeyValueStore;
}

namespace pellora::online {

inline constexpr Millis kFirstSyncMs = 1200;    // after the hub starts, when the key is on
inline constexpr Millis kUpdateCheckMs = 2500;  // after the hub starts, not in debug mode

struct OnlineSettings {
  std::string serviceBase;  // the game's web service, "https://host[:port]"
  std::string game = "pellora";
};

// What the online services need of the hub, the game and the platform.
struct HubLink {
  SyncHooks sync;
  SeasonsRefreshHooks seasons;
  KeyActionHooks keys;
  // Debug mode, asked each time it matters.
  std::function<bool()> debugMode;
  // The update check, run once 2500 ms after the hub starts unless in debug mode.
  std::function<void()> updateCheck;
};

class OnlineServices {
 public:
  // `store`, `timers` and `http` outlive this. `random` makes keys (the system's source when
  // empty).
  OnlineServices(KeyValueStore& store, TimerQueue& timers, net::HttpClient& http,
                 OnlineSettings settings, HubLink link, RandomBytes random = {});
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // The hub's hand-over at its start-up: the first sync timed when the key is on; unless in
  // debug mode the seasons refresh at once and the update check timed.
  void start();
  // The window was minimised or hidden: a keep-alive sync when the key is on and the record
  // has changed. Showing it again triggers nothing.
  void windowHidden();

  [[nodiscard]] PlayerKeys& keys() { return keys_; }
  [[nodiscard]] SyncClient& sync() { return sync_; }
  [[nodiscard]] KeyActions& keyActions() { return actions_; }

 private:
  KeyValueStore& store_;
  TimerQueue& timers_;
  net::HttpClient& http_;
  OnlineSettings settings_;
  HubLink link_;
  PlayerKeys keys_;
  SyncClient sync_;
  KeyActions actions_;
  std::shared_ptr<void> refresh_;
  std::vector<TimerId> timers_set_;
};

}  // namespace pellora::online
