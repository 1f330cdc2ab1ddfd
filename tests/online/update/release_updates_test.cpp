// The update service's own work where it fails before anything is fetched.
#include "online/update/release_updates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pellora::online {
namespace {

namespace fs = std::filesystem;

// Remembers what it was asked to fetch; never answers.
class SilentHttp final : public net::HttpClient {
 public:
  void send(net::HttpRequest request, net::HttpDone) override { sent.push_back(request.url); }
  std::size_t deliver() override { return 0; }
  void finishKeepAlive(int) override {}
  std::vector<std::string> sent;
};

// A folder whose path is so long that no file in it can be named: every check of a name in
// it ends in an error, as in a folder that cannot be searched (which binds no super-user).
struct LongFolder {
  fs::path root = fs::temp_directory_path() / ("pellora-updates-" + std::to_string(::getpid()));
  fs::path folder;
  LongFolder() {
    fs::remove_all(root);
    folder = root;
    while (folder.string().size() < 4000)
      folder /= std::string(200, 'u');
    folder /= std::string(4080 - folder.string().size() - 1, 'v');
    fs::create_directories(folder);
  }
  ~LongFolder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

TEST(ReleaseUpdates, AFolderThatCannotBeCheckedFailsTheInstallWithAMessage) {
  LongFolder place;
  ASSERT_TRUE(fs::is_directory(place.folder));
  SilentHttp http;
  ReleaseUpdatesConfig config;
  config.folder = place.folder;
  bool started = false;
  ReleaseUpdates updates(http, config, [&](const Installer&) {
    started = true;
    return std::string();
  });
  ReleaseOffer offer;
  offer.url = "https://play.example/updates/pellora/pellora-0.4.0.exe";
  offer.version = "0.4.0";
  std::optional<std::string> error;
  updates.install(offer, [&](std::string e) { error = std::move(e); });
  ASSERT_TRUE(error.has_value()) << "the install must end, not look for a name for ever";
  EXPECT_EQ(*error, "the update folder cannot be checked for a free name");
  EXPECT_TRUE(http.sent.empty());
  EXPECT_FALSE(started);
}

}  // namespace
}  // namespace pellora::online
