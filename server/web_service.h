// The HTTPS front of the service: TLS set-up, the routes, limits and time-outs, the access
// log. The routes:
//   GET  /seasons.json                  the seasons file (checked, never cached by clients)
//   GET  /updates/pellora/windows.json  the release manifest (never cached by clients)
//   GET  /{path}                        other files of the content folder (release files)
//   POST /api/sync                      cloud sync of a key's things
//   POST /api/hello                     the anonymous daily usage ping, counted
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "account_store.h"
#include "content_files.h"

namespace httplib {
class SSLServer;
}

namespace pellora::service {

class InFlight;

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

struct WebServiceOptions {
  std::string host = "127.0.0.1";
  int port = 8443;  // 0: any free port
  std::string certFile;
  std::string keyFile;
  std::size_t workers = 32;
  std::FILE* accessLog = stdout;  // one line per request; nullptr: none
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

  [[nodiscard]] int port() const { return port_; }

  // Serves until `stop`; returns when the requests in flight are finished.
  bool run();
  // Answers every new request with 503, lets the downloads being written finish (for at
  // most 30 s), then stops accepting. Safe from any thread; returns once stopped.
  void stop();

 private:
  WebService(std::unique_ptr<InFlight> inFlight, std::unique_ptr<httplib::SSLServer> server,
             int port);

  std::unique_ptr<InFlight> inFlight_;  // outlives the server's responses
  std::unique_ptr<httplib::SSLServer> server_;
  int port_;
};

}  // namespace pellora::service
