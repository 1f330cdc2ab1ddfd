// The online services as parts of the game: the daily usage ping at the end of the boot, and
// the hub's online work (the sync and its triggers, the player key and the shop's "My key" tab,
// the seasons refresh), plugged into the hub before it starts.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/boot/ports.h"
#include "app/parts/hub_part.h"

namespace pellora::net {
class HttpClient;
}

namespace pellora::app {

struct OnlineEnv {
  net::HttpClient* http = nullptr;  // the program's network client; none: nothing is sent
  std::string serviceBase;          // the game's web service, "https://host[:port]"
  bool automation = false;          // the program is driven by automation (PELLORA_AUTOMATION)
  // The time the ping's UTC day is taken from; none: the system's.
  std::function<std::chrono::system_clock::time_point()> now = {};
  // Writes the system clipboard; false when that failed. None: there is no clipboard.
  std::function<bool(std::string_view)> clipboard = {};
};

// The web service's address as requests are built on it: without a trailing "/".
[[nodiscard]] std::string serviceBase(std::string origin);

// The usage ping of this game: skipped in debug mode and under automation.
[[nodiscard]] std::unique_ptr<UsagePingPort> makeUsagePing(OnlineEnv env, BootContext& context);

// Plugs the online services into a hub that is about to start: its online step, the window
// hidden, the key actions and the "My key" tab. Without a network client it plugs in nothing.
[[nodiscard]] HubExtender onlineHubExtender(OnlineEnv env);

}  // namespace pellora::app
