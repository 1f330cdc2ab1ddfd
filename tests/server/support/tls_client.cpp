/*
 * Opens one TCP connection to the loopback address and runs an OpenSSL client over it. The
 * constructor leaves ssl_ null when connecting or the requested handshake fails, and send and
 * readAll check that pointer first. Both waiting methods fix a steady-clock deadline at the start
 * and give poll only the time left. readAll takes decrypted text through OpenSSL, while
 * closedByPeer takes raw bytes off the socket, so what it drops is lost to a later readAll.
 */
#include "tls_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

namespace pellora::service::testing {

TlsConnection::TlsConnection(int port, bool handshake) {
  // Writing to a connection the service has closed is what these tests are about.
  signal(SIGPIPE, SIG_IGN);
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
  // The tests check limits, not the certificate: that is the other tests' business.
  context_ = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(context_);
  SSL_set_fd(ssl, fd_);
  if (handshake && SSL_connect(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  ssl_ = ssl;
}

TlsConnection::~TlsConnection() {
  // Both OpenSSL calls accept null, so a half-built connection is released too. SSL_set_fd does
  // not hand over the socket, which is why it is closed separately.
  SSL_free(ssl_);
  SSL_CTX_free(context_);
  if (fd_ >= 0) close(fd_);
}

bool TlsConnection::send(std::string_view bytes) {
  if (ssl_ == nullptr) return false;
  while (!bytes.empty()) {
    const int sent = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string TlsConnection::readAll(std::chrono::milliseconds limit) {
  std::string text;
  if (ssl_ == nullptr) return text;
  const auto end = std::chrono::steady_clock::now() + limit;
  char chunk[4096];
  while (std::chrono::steady_clock::now() < end) {
    // Bytes OpenSSL has already decrypted no longer show on the socket, so polling while some are
    // pending could wait for data that is already here.
    if (SSL_pending(ssl_) == 0) {
      pollfd wait{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) break;
    }
    const int got = SSL_read(ssl_, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

bool TlsConnection::closedByPeer(std::chrono::milliseconds limit) {
  if (fd_ < 0) return true;
  const auto end = std::chrono::steady_clock::now() + limit;
  char byte = 0;
  while (std::chrono::steady_clock::now() < end) {
    pollfd wait{fd_, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) return false;
    // Whatever the service still sends (an answer, a TLS goodbye) is read past.
    const ssize_t got = recv(fd_, &byte, 1, 0);
    if (got <= 0) return true;
  }
  return false;
}

int statusOf(std::string_view text) {
  constexpr std::string_view kStart = "HTTP/1.1 ";
  // "HTTP/1.1 431" passes with exactly 12 characters and gives 431; "HTTP/1.1 43" is one short and
  // gives 0.
  if (text.substr(0, kStart.size()) != kStart || text.size() < kStart.size() + 3) return 0;
  int status = 0;
  const char* first = text.data() + kStart.size();
  std::from_chars(first, first + 3, status);
  return status;
}

}  // namespace pellora::service::testing
