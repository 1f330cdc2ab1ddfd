// A small libcurl client for the tests and the load benchmark: one connection kept alive,
// the test authority trusted, the address always 127.0.0.1.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>

namespace pellora::service::testing {

struct Reply {
  long status = 0;  // 0: no answer (refused, reset, timed out)
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  [[nodiscard]] std::string header(const std::string& name) const;
};

class HttpsClient {
 public:
  HttpsClient(std::filesystem::path caFile, int port);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  void setPort(int port) { port_ = port; }
  // Reads answers no faster than this (0: no limit), to keep a request in flight a while.
  void setReceiveLimit(long bytesPerSecond);
  // Body bytes received so far by the request under way (read from any thread).
  [[nodiscard]] std::size_t received() const { return received_; }

  // `path` is sent exactly as given (no "../" folding), so escapes reach the service.
  Reply get(const std::string& path);
  Reply head(const std::string& path);
  Reply post(const std::string& path, const std::string& body,
             const std::string& contentType = "application/json");
  // The body sent in chunks, without a length.
  Reply postChunked(const std::string& path, const std::string& body);

 private:
  Reply perform(const std::string& path);

  CURL* curl_;
  std::atomic<std::size_t> received_{0};
  std::filesystem::path caFile_;
  int port_;
};

}  // namespace pellora::service::testing
