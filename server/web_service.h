// The HTTPS front of the service: TLS set-up, the routes, limits and time-outs, the access
// log. The routes:
//   GET  /seasons.json                  the seasons file (checked, never cached by clients)
//   GET  /updates/pellora/windows.json  the release manifest (never cached by clients)
//   GET  /{path}                        other files of the content folder (release files)
//   POST /api/sync                      cloud sync of a key's things
//   POST /api/hello                     the anonymous daily usage ping, counted
//
// One thread runs every connection, event-driven: a connection that waits or trickles costs
// its buffers, never a thread. Database work runs on a small pool of threads of its own, so
// the loop never waits for the database.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "account_store.h"
#include "content_files.h"
#include "routes.h"

namespace pellora::service {

class ServiceMetrics;

// Limits every connection lives with.
struct ConnectionLimits {
  // The whole request (the TLS handshake for the first), head and body, must arrive within it.
  std::chrono::milliseconds requestDeadline{10'000};
  // An answer that makes no progress this long is given up.
  std::chrono::milliseconds writeStall{10'000};
  std::size_t maxHeadBytes = 8 * 1024;
  std::size_t maxFields = 64;
  std::size_t maxBodyBytes = kMaxBodyBytes;
  std::size_t perAddress = 64;  // open connections from one client address
  // How long a stop lets answers in flight (downloads above all) finish.
  std::chrono::milliseconds drainLimit{30'000};
};

struct WebServiceOptions {
  std::string host = "127.0.0.1";
  int port = 8443;  // 0: any free port
  std::string certFile;
  std::string keyFile;
  std::size_t databaseThreads = 8;
  KnownNames known;
  // The admin listener (plain HTTP, for the operator's network only): /healthz, /readyz,
  // /metrics. Empty: none.
  std::string adminHost;
  int adminPort = 0;
  ConnectionLimits limits;
  std::FILE* accessLog = stdout;  // one JSON line per request; nullptr: none
  ServiceMetrics* metrics = nullptr;
};

class WebService {
 public:
  // Reads the certificate and key and binds the address. On failure returns none and sets
  // `error` to one line saying why.
  [[nodiscard]] static std::unique_ptr<WebService> start(const WebServiceOptions& options,
                                                         AccountStore& store,
                                                         ContentFolder& content,
                                                         std::string& error);
  ~WebService();
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  [[nodiscard]] int port() const;
  [[nodiscard]] int adminPort() const;

  // Serves until a stop has finished; then waits for the database work under way.
  bool run();
  // Begins the stop and returns at once; safe from any thread. From then on every new
  // request is answered 503 with "Connection: close" and answers in flight may finish for at
  // most `drainLimit`; then every connection closes and `run` returns.
  void stop();

  class Impl;

 private:
  explicit WebService(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pellora::service
