// The daily usage ping: once a UTC day the game tells its web service, anonymously, that it
// was started (which game, which platform, and whether this installation ever pinged before).
// No key or device identifier goes with it and the answer is never read.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"

namespace pellora {
class KeyValueStore;
}

namespace pellora::online {

// "brenvo.hello.{game}": the UTC day of the last ping, "YYYY-MM-DD".
[[nodiscard]] std::string helloStoreKey(std::string_view game);

// The UTC calendar day of `when`, "YYYY-MM-DD".
[[nodiscard]] std::string utcDayKey(std::chrono::system_clock::time_point when);

struct UsagePing {
  std::string base;      // the web service, "https://host[:port]"
  std::string game;      // "pellora"
  std::string platform;  // "windows"
  bool skip = false;     // debug mode, or the program is driven by automation
};

// Sends the day's ping unless `skip`, or one was already sent on this UTC day (`today`). The
// day is stored before anything goes out, so a ping that fails is not sent again that day.
// Never fails towards its caller.
void sendUsagePing(KeyValueStore& store, net::HttpClient& http, const UsagePing& ping,
                   std::string_view today);

}  // namespace pellora::online
