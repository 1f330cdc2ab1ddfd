// A raw TLS connection to the service on loopback, for requests no well-behaved client sends:
// a head sent a byte at a time, heads and bodies over the limits, many connections held open.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

struct ssl_st;
struct ssl_ctx_st;

namespace pellora::service::testing {

class TlsConnection {
 public:
  // Connects to 127.0.0.1:`port`; with `handshake`, also completes TLS (failure: !open()).
  explicit TlsConnection(int port, bool handshake = true);
  ~TlsConnection();
  TlsConnection(const TlsConnection&) = delete;
  TlsConnection& operator=(const TlsConnection&) = delete;

  // Whether the TCP connection (and the handshake, when asked for) succeeded.
  [[nodiscard]] bool open() const { return ssl_ != nullptr; }
  // Sends all of `bytes`; false when the service has closed the connection.
  bool send(std::string_view bytes);
  // Reads until the service closes the connection or `limit` passes; what came.
  [[nodiscard]] std::string readAll(std::chrono::milliseconds limit);
  // Waits up to `limit` for the service to close the connection; true when it did.
  [[nodiscard]] bool closedByPeer(std::chrono::milliseconds limit);

 private:
  int fd_ = -1;
  ssl_ctx_st* context_ = nullptr;
  ssl_st* ssl_ = nullptr;
};

// The status of the first answer in `text` ("HTTP/1.1 431 ..."), or 0 when there is none.
[[nodiscard]] int statusOf(std::string_view text);

}  // namespace pellora::service::testing
