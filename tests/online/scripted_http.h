// A network client for tests: it keeps every request sent, and ends them only when the test
// answers them, so a test can look at what went out and decide what comes back (and when).
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"

namespace pellora::online::testing {

class ScriptedHttp final : public net::HttpClient {
 public:
  struct Pending {
    net::HttpRequest request;
    net::HttpDone done;
  };

  void send(net::HttpRequest request, net::HttpDone done) override {
    sent.push_back(request);
    pending.push_back({std::move(request), std::move(done)});
  }
  // Answers are given with `answer`; nothing ends by itself.
  std::size_t deliver() override { return 0; }
  void finishKeepAlive(int) override {}

  // Ends the oldest request still out with this answer.
  void answer(long status, std::string body = {}) {
    Pending next = std::move(pending.front());
    pending.pop_front();
    if (next.done) next.done(net::HttpResponse{status, std::move(body), status ? "" : "offline"});
  }

  std::vector<net::HttpRequest> sent;  // everything ever sent, in order
  std::deque<Pending> pending;         // not answered yet
};

}  // namespace pellora::online::testing
