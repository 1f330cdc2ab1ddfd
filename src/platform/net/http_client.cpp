/*
 * Stands in for a network: send only queues the callback, and deliver later answers it with status
 * 0.
 */
#include "platform/net/http_client.h"

namespace pellora::net {

void OfflineHttpClient::send(HttpRequest, HttpDone done) {
  if (done) ended_.push_back(std::move(done));
}

std::size_t OfflineHttpClient::deliver() {
  std::vector<HttpDone> ended;
  // Emptied first, so a callback that sends again queues for the next call.
  ended.swap(ended_);
  for (HttpDone& done : ended) {
    done(HttpResponse{0, {}, "offline"});
  }
  return ended.size();
}

}  // namespace pellora::net
