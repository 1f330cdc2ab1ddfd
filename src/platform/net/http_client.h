// HttpClient: how the game talks to its web service. Requests never block the caller: each
// completes later, on the interface thread, when the main loop hands completions back
// (`deliver`). The real client runs libcurl on a worker thread; tests use a scripted one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pellora::net {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // must pass the connect policy
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool keepAlive = false;  // finished before the program exits (bounded wait)
  bool noCache = false;    // ask that no cached copy be used or kept
  // When set, the answer's body goes into this file (made or emptied) instead of `body`.
  std::string saveTo;
  std::size_t maxBytes = 0;  // the largest answer taken; 0: the client's own bound
  long timeoutMs = 0;        // the whole request; 0: the client's own time-out
};

struct HttpResponse {
  long status = 0;    // 0: no answer (refused by the policy, no network, timed out, too big)
  std::string body;   // empty unless an answer came
  std::string error;  // why there is no answer; empty when one came
  [[nodiscard]] bool success() const { return status >= 200 && status <= 299; }
};

using HttpDone = std::function<void(HttpResponse)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts the request; `done` runs exactly once, later, from `deliver` on the thread that
  // calls it, never from inside `send`.
  virtual void send(HttpRequest request, HttpDone done) = 0;
  // Runs the callbacks of the requests that have ended since the last call; how many ran.
  virtual std::size_t deliver() = 0;
  // Waits at most `limitMs` for the keep-alive requests still running; the others are
  // dropped when the client goes. Called once when the program ends.
  virtual void finishKeepAlive(int limitMs) = 0;
};

// Without any network (headless runs): every request ends with no answer.
class OfflineHttpClient final : public HttpClient {
 public:
  void send(HttpRequest request, HttpDone done) override;
  std::size_t deliver() override;
  void finishKeepAlive(int) override {}

 private:
  std::vector<HttpDone> ended_;
};

}  // namespace pellora::net
