// Everything a test needs to run the real service: certificates, a content folder with a
// seasons file, a manifest and a release file, a data folder, and sync bodies as the game
// writes them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "https_client.h"
#include "service_process.h"
#include "store_kind.h"
#include "test_certificates.h"
#include "test_folder.h"

namespace pellora::service::testing {

// A valid seasons file with two seasons, edition `updated`.
[[nodiscard]] std::string seasonsFileText(const std::string& updated = "2026-11-28");

// The text of the file kept beside (outside) the content folder; no request may ever get it.
inline constexpr const char* kSecret = "outside-the-content-folder";

class ServiceFixture {
 public:
  // With PostgreSQL, a fresh database on the test server (which must be given).
  explicit ServiceFixture(StoreKind store = StoreKind::sqlite);

  [[nodiscard]] std::vector<std::string> serveArgs(int port = 0) const;
  // Where the accounts are: {"--data", DIR} or {"--database", URL}.
  [[nodiscard]] std::vector<std::string> storeArgs() const;
  // Starts the service on a free port; throws with its output when it does not come up.
  void start();
  // Starts one more instance over the same store, on a free port of its own.
  [[nodiscard]] std::unique_ptr<ServiceProcess> startInstance() const;
  // A client of the running service, trusting the test authority.
  [[nodiscard]] std::unique_ptr<HttpsClient> client() const;

  StoreKind store;
  std::unique_ptr<TestDatabase> database;  // PostgreSQL only
  TestFolder folder;
  TestCertificates certs;
  std::filesystem::path data;
  std::filesystem::path content;
  std::string release;  // body of the release file
  std::unique_ptr<ServiceProcess> service;
};

// A sync request as the game sends it.
struct SyncRequest {
  std::string player;
  std::string device = "dev000000001";
  std::int64_t delta = 0;
  std::int64_t seq = 1;
  bool join = false;
  nlohmann::json inv = nlohmann::json::array();
  nlohmann::json seasons = nlohmann::json::object();
  nlohmann::json daily = {{"last", ""}, {"step", 0}, {"total", 0}};
  [[nodiscard]] std::string body() const;
};

// A generated key that differs per `n`.
[[nodiscard]] std::string testKey(int n);

}  // namespace pellora::service::testing
