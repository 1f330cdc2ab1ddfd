// ReleaseUpdateService: the shell's update service. It checks the release manifest of the
// game's web service, and installs an offered release: download into the update folder,
// minisign verification against the update key, unpacking, installer start; then it ends
// the program. Its network client obeys the connect policy (the web service's and the
// maker's site's origins, HTTPS only) and trusts the context's CA file beside the system's.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/services/shell_services.h"
#include "online/update/release_updates.h"
#include "platform/net/http_client.h"

namespace pellora::app {

struct ReleaseUpdateServiceOptions {
  std::filesystem::path folder;      // downloads and unpacked releases
  std::function<void()> wake;        // a completion waits for `deliver` (any thread)
  std::function<void()> endProgram;  // the installer has started
  online::InstallerStarter start;    // none: the platform's own installer start
};

class ReleaseUpdateService final : public UpdateService {
 public:
  explicit ReleaseUpdateService(ReleaseUpdateServiceOptions options);
  ~ReleaseUpdateService() override;

  void init(const AppContext& context) override;
  void checkForUpdate(std::function<void(UpdateCheck)> done) override;
  void installUpdate(const UpdateInfo& offer, std::function<void(std::string)> done) override;
  std::size_t deliver() override;

 private:
  ReleaseUpdateServiceOptions options_;
  std::unique_ptr<net::HttpClient> http_;
  std::unique_ptr<online::ReleaseUpdates> updates_;
  std::string runningVersion_;
  std::map<std::string, online::ReleaseOffer> offers_;  // by handle
  int lastHandle_ = 0;
};

// The update folder inside the data folder.
[[nodiscard]] std::filesystem::path updateFolder(const std::filesystem::path& dataFolder);

}  // namespace pellora::app
