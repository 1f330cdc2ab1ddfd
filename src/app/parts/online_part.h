// The online services as parts of the game: the daily usage ping at the end of the boot, and
// the settings the hub's online work runs with.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/boot/ports.h"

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
};

// The web service's address as requests are built on it: without a trailing "/".
[[nodiscard]] std::string serviceBase(std::string origin);

// The usage ping of this game: skipped in debug mode and under automation.
[[nodiscard]] std::unique_ptr<UsagePingPort> makeUsagePing(OnlineEnv env, BootContext& context);

}  // namespace pellora::app
