// The Windows build's network client and cloud sync against the real web service, which
// pellora-service-runner starts on loopback beside this program (PELLORA_TEST_SERVICE_URL):
// TLS through Windows' own Schannel, trusting the test's authority from PELLORA_CA_FILE, and
// each device's store in a user folder whose name is beyond ASCII.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "online/player_key.h"
#include "online_device.h"
#include "platform/net/curl_http_client.h"

namespace pellora::online {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ServiceOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* url = std::getenv("PELLORA_TEST_SERVICE_URL");
    const char* ca = std::getenv("PELLORA_CA_FILE");
    ASSERT_TRUE(url != nullptr && ca != nullptr) << "run through pellora-service-runner";
    base = url;
    caFile = ca;
    folder =
        fs::temp_directory_path() / ("pellora-online-" + std::to_string(std::random_device{}()));
    http = client(caFile);
  }
  void TearDown() override {
    http.reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  [[nodiscard]] std::unique_ptr<net::CurlHttpClient> client(const std::string& authority) const {
    net::CurlClientOptions options;
    options.policy = net::ConnectPolicy({base});
    options.caFile = authority;
    return std::make_unique<net::CurlHttpClient>(std::move(options));
  }

  // Hands over answers until `done` holds (or 20 s pass, which fails the test).
  static void pump(net::HttpClient& through, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      through.deliver();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(done());
  }

  [[nodiscard]] net::HttpResponse get(net::HttpClient& through, const std::string& path) {
    std::optional<net::HttpResponse> answer;
    net::HttpRequest request;
    request.url = base + path;
    through.send(std::move(request), [&](net::HttpResponse r) { answer = std::move(r); });
    pump(through, [&] { return answer.has_value(); });
    return answer.value_or(net::HttpResponse{});
  }

  std::string base;
  std::string caFile;
  fs::path folder;
  std::unique_ptr<net::CurlHttpClient> http;
};

// The seasons file comes over TLS through Windows' own TLS, which checks the service's
// certificate against the test's authority file. (That a certificate of an unknown issuer is
// refused without the file is left to a real Windows: wine's Schannel, checking chains on its
// own, lets any certificate through.)
TEST_F(ServiceOnWindows, TheTestAuthorityLetsTheSeasonsFileThrough) {
  const net::HttpResponse trusted = get(*http, "/seasons.json");
  ASSERT_EQ(trusted.status, 200) << trusted.error;
  const auto seasons = nlohmann::json::parse(trusted.body, nullptr, false);
  ASSERT_TRUE(seasons.is_object()) << trusted.body;
  EXPECT_EQ(seasons.value("v", 0), 1);
  EXPECT_TRUE(http->extraAuthorityLoaded());
}

// Device A, whose user folder is "Zoë", earns and syncs; device B in "山田" takes A's key and gets
// A's things while keeping its own; both stores hold what they were told after reopening.
TEST_F(ServiceOnWindows, ThingsMoveBetweenDevicesInUserFoldersBeyondAscii) {
  const fs::path zoe = folder / fs::path(u8"Zoë") / "pellora";
  const fs::path yamada = folder / fs::path(u8"山田") / "pellora";
  auto a = std::make_unique<Device>(zoe, *http, base);
  a->keys.setKeyOn();
  a->meta.give(meta::Reward::ofGems(120));
  a->meta.give(meta::Reward::ofItem("winter-board"));
  a->start();
  pump(*http, [&] { return a->outcome.has_value(); });
  ASSERT_EQ(a->outcome, SyncOutcome::ok);
  EXPECT_EQ(a->meta.s().gems, 120);
  EXPECT_EQ(a->meta.s().pend, 0);

  auto b = std::make_unique<Device>(yamada, *http, base);
  b->meta.give(meta::Reward::ofGems(30));
  b->field = formatKey(a->keys.getPlayerKey());
  b->actions.useKey();
  pump(*http, [&] { return b->toasts.size() == 2; });
  EXPECT_EQ(b->toasts.back(), kWelcomeBack);
  EXPECT_EQ(b->meta.s().gems, 150);
  EXPECT_EQ(b->meta.s().inv, (std::vector<std::string>{"winter-board"}));
  const std::string player = a->keys.getPlayerKey();

  // Each store is a file in its own folder, found again by the same name.
  a.reset();
  b.reset();
  EXPECT_TRUE(fs::exists(zoe / kStoreFileName));
  EXPECT_TRUE(fs::exists(yamada / kStoreFileName));
  SqliteStore again(yamada / kStoreFileName);
  const auto record = again.get("brenvo.bm.pellora");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(meta::readMetaRecord(*record).gems, 150);
  EXPECT_EQ(PlayerKeys(again).getPlayerKey(), player);
}

}  // namespace
}  // namespace pellora::online
