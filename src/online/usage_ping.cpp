/*
 * Posts a small JSON message at most once per game and day, keeping the last day in the store.
 */
#include "online/usage_ping.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/store/key_value_store.h"

namespace pellora::online {

std::string helloStoreKey(std::string_view game) {
  return "brenvo.hello." + std::string(game);
}

std::string utcDayKey(std::chrono::system_clock::time_point when) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

void sendUsagePing(KeyValueStore& store, net::HttpClient& http, const UsagePing& ping,
                   std::string_view today) {
  if (ping.skip) return;
  const std::string key = helloStoreKey(ping.game);
  const std::optional<std::string> last = store.get(key);
  // An empty optional never equals a day, so a game without a stored day goes on.
  if (last == today) return;
  // The day is stored before sending: a failed request is not repeated that day, and a store that
  // cannot be written sends nothing.
  if (!store.set(key, today)) return;

  nlohmann::ordered_json body;
  body["g"] = ping.game;
  body["p"] = ping.platform;
  // 1 when the store held no earlier day for this game, otherwise 0.
  body["n"] = last ? 0 : 1;
  net::HttpRequest request;
  request.method = "POST";
  request.url = ping.base + "/api/hello";
  request.headers = {{"Content-Type", "text/plain"}};
  request.body = body.dump();
  request.keepAlive = true;
  http.send(std::move(request), [](net::HttpResponse) {});
}

}  // namespace pellora::online
