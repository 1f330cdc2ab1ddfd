// CurlHttpClient: the real network client. One worker thread drives a libcurl multi handle;
// the interface thread hands it requests and takes back completions with `deliver`. TLS is
// always verified: against the system's authorities, plus one more authority from a file
// when given (PELLORA_CA_FILE; on Windows, whose own TLS reads that file itself, the file's
// authorities instead of the system's). Redirects are never followed; answers over the size limit
// are refused; every address passes the connect policy first. libcurl and TLS are set up on the
// worker thread when the first request comes, not when the client is made; when they cannot
// be, every request ends with an error saying so, as when the network is down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/connect_policy.h"
#include "platform/net/http_client.h"

namespace pellora::net {

inline constexpr long kConnectTimeoutMs = 5000;
inline constexpr long kRequestTimeoutMs = 15000;
inline constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;
inline constexpr int kKeepAliveWaitMs = 2000;

// The start of the error every request ends with when libcurl cannot be set up.
inline constexpr std::string_view kNetworkClientNotStarted = "the network client could not start";

struct CurlClientOptions {
  ConnectPolicy policy;
  std::string caFile;  // one more trusted authority (PEM); empty: the system's only
  long connectTimeoutMs = kConnectTimeoutMs;
  long requestTimeoutMs = kRequestTimeoutMs;  // the whole request, answer included
  std::size_t maxAnswerBytes = kMaxAnswerBytes;
  std::string userAgent = "pellora";
  // Called on the worker thread whenever a completion waits for `deliver` (to wake the loop).
  std::function<void()> wake;
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlClientOptions options);
  // Stops the worker at once; requests still running end without their callbacks.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, HttpDone done) override;
  std::size_t deliver() override;
  void finishKeepAlive(int limitMs) override;

  // Whether the extra authority file was read (false also when none was given). Has the
  // worker set up and read the file now if no request has, and waits for it.
  [[nodiscard]] bool extraAuthorityLoaded() const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  std::map<std::uint64_t, HttpDone> waiting_;  // interface thread only
  std::uint64_t lastId_ = 0;
};

}  // namespace pellora::net
