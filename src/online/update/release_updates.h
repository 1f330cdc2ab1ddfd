// ReleaseUpdates: the update service's own work. `check` fetches the release manifest and
// reads it against the running version; `install` downloads the offered release into a file
// of its own under the update folder (bounded in size), verifies its minisign signature
// against the update key, makes the installer ready (out of its zip when it came in one) and
// hands it to the installer start. Network work runs on the client's worker, verifying and
// unpacking on a thread of their own; every completion comes back through the client's
// `deliver` and this object's `deliver`, on the interface thread. Whatever fails is removed
// from the disk again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "online/update/release_archive.h"
#include "online/update/release_manifest.h"
#include "platform/net/http_client.h"

namespace pellora::online {

inline constexpr long kDownloadTimeoutMs = 10L * 60 * 1000;

struct ReleaseUpdatesConfig {
  std::string endpoint;          // the release manifest (HTTPS)
  std::string publicKey;         // base64 of the minisign public-key file
  std::string runningVersion;    // "0.3.2"
  std::filesystem::path folder;  // downloads and unpacked releases (made when missing)
  std::uintmax_t maxReleaseBytes = kMaxReleaseBytes;
  UnpackLimits unpack;
  long downloadTimeoutMs = kDownloadTimeoutMs;
};

// Starts an installer made ready; empty when it started, else why it did not.
using InstallerStarter = std::function<std::string(const Installer&)>;

class ReleaseUpdates {
 public:
  // `wake` runs on the verifying thread when a completion waits for `deliver`.
  ReleaseUpdates(net::HttpClient& http, ReleaseUpdatesConfig config, InstallerStarter start,
                 std::function<void()> wake = {});
  // Waits for a verification still running; its completion is dropped.
  ~ReleaseUpdates();
  ReleaseUpdates(const ReleaseUpdates&) = delete;
  ReleaseUpdates& operator=(const ReleaseUpdates&) = delete;

  void check(std::function<void(ManifestReading)> done);
  // `done` gets the empty text once the installer has started, else the error.
  void install(const ReleaseOffer& offer, std::function<void(std::string error)> done);
  // Runs the completions of verifications that have ended; how many ran.
  std::size_t deliver();

  [[nodiscard]] const ReleaseUpdatesConfig& config() const { return config_; }

 private:
  struct Background;
  void verifyAndUnpack(ReleaseOffer offer, std::filesystem::path download,
                       std::function<void(std::string)> done);

  net::HttpClient& http_;
  ReleaseUpdatesConfig config_;
  InstallerStarter start_;
  std::unique_ptr<Background> background_;
};

}  // namespace pellora::online
