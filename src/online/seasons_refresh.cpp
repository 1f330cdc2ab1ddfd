/*
 * Sends one request for the seasons file and passes an accepted answer to the hub.
 */
#include "online/seasons_refresh.h"

#include <optional>

#include "platform/store/key_value_store.h"

namespace pellora::online {

std::shared_ptr<void> startSeasonsRefresh(net::HttpClient& http, const std::string& base,
                                          KeyValueStore& store, SeasonsRefreshHooks hooks) {
  auto wanted = std::make_shared<SeasonsRefreshHooks>(std::move(hooks));
  net::HttpRequest request;
  request.url = base + "/seasons.json";
  request.noCache = true;
  // The caller's token is the lasting owner of the hooks, so dropping it makes lock() return null.
  // The callback checks that before it touches store, which it holds by plain reference.
  std::weak_ptr<SeasonsRefreshHooks> alive = wanted;
  http.send(std::move(request), [alive, &store](net::HttpResponse response) {
    const std::shared_ptr<SeasonsRefreshHooks> hooks = alive.lock();
    if (!hooks || !response.success() || !hooks->inUse || !hooks->use) return;
    std::optional<meta::SeasonsFile> accepted =
        meta::acceptSeasonsRefresh(store, hooks->inUse(), response.body);
    if (accepted) hooks->use(std::move(*accepted));
  });
  return wanted;
}

}  // namespace pellora::online
