// The seasons refresh: once per start the game asks its web service for the seasons file and
// takes a newer edition when one is offered. Every failure is silent; the file in use stays.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "meta/seasons_file.h"
#include "platform/net/http_client.h"

namespace pellora {
class KeyValueStore;
}

namespace pellora::online {

// What the refresh needs of the hub.
struct SeasonsRefreshHooks {
  // The file in use when the answer comes.
  std::function<const meta::SeasonsFile&()> inUse;
  // Makes an accepted file the one in use and recomputes the season state from it.
  std::function<void(meta::SeasonsFile)> use;
};

// Fetches {base}/seasons.json without any cached copy. A valid file strictly newer than the
// one in use is stored under "brenvo.seasons" and, once stored, handed to `use`; anything else
// changes nothing. The returned token keeps the answer wanted: drop it (the hub goes) and a
// late answer is ignored.
[[nodiscard]] std::shared_ptr<void> startSeasonsRefresh(net::HttpClient& http,
                                                        const std::string& base,
                                                        KeyValueStore& store,
                                                        SeasonsRefreshHooks hooks);

}  // namespace pellora::online
