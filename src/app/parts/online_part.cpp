#include "app/parts/online_part.h"

#include "config/product.h"
#include "online/usage_ping.h"
#include "platform/net/http_client.h"

namespace pellora::app {

namespace {

class OnlineUsagePing final : public UsagePingPort {
 public:
  OnlineUsagePing(OnlineEnv env, KeyValueStore& store) : env_(std::move(env)), store_(store) {}

  void run(std::string_view gameId) override {
    if (env_.http == nullptr) return;
    const auto now = env_.now ? env_.now() : std::chrono::system_clock::now();
    online::UsagePing ping;
    ping.base = env_.serviceBase;
    ping.game = std::string(gameId);
    ping.platform = std::string(product::kPlatformTag);
    ping.skip = env_.automation || store_.anyKeyEndsWith(".debug");
    online::sendUsagePing(store_, *env_.http, ping, online::utcDayKey(now));
  }

 private:
  OnlineEnv env_;
  KeyValueStore& store_;
};

}  // namespace

std::string serviceBase(std::string origin) {
  while (!origin.empty() && origin.back() == '/')
    origin.pop_back();
  return origin;
}

std::unique_ptr<UsagePingPort> makeUsagePing(OnlineEnv env, BootContext& context) {
  return std::make_unique<OnlineUsagePing>(std::move(env), context.store);
}

}  // namespace pellora::app
