// The real program against the real web service: with the key on in its store, the game syncs
// by itself shortly after start, and the service then holds the player's wallet. A second
// data folder, on the same key, finds that wallet there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "meta/meta_record.h"
#include "platform/store/sqlite_store.h"
#include "support/service_fixture.h"
#include "x_session.h"

namespace pellora::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kKey = "bk_k7mnpqrstvwxyz012345";

class OnlineE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    data = service.folder / "game";
    fs::create_directories(data);
  }

  // Writes what a player who asked for a key and earned 75 gems has in the store.
  void seedStore() {
    SqliteStore store(data / kStoreFileName);
    meta::MetaRecord record;
    record.gems = 75;
    record.pend = 75;
    record.inv = {"candy-board"};
    ASSERT_TRUE(store.set("brenvo.player", kKey));
    ASSERT_TRUE(store.set("brenvo.keyon", "1"));
    ASSERT_TRUE(store.set("brenvo.bm.pellora", meta::writeMetaRecord(record)));
  }

  void startGame() {
    std::map<std::string, std::string> env = {
        {"PELLORA_DATA_DIR", data.string()},
        {"DISPLAY", screen.name()},
        {"SDL_AUDIODRIVER", "dummy"},
        {"PELLORA_SERVICE_URL", "https://127.0.0.1:" + std::to_string(service.service->port())},
        {"PELLORA_CA_FILE", service.certs.caFile.string()}};
    addTestSettings(env);
    for (const char* keep : {"PATH", "HOME", "LANG"})
      if (const char* value = std::getenv(keep)) env[keep] = value;
    game = std::make_unique<Child>(programCommand(PELLORA_PROGRAM), env);
    ASSERT_TRUE(
        waitFor([this] { return (window = findWindow(screen.x(), "pellora")).has_value(); }, 30s));
  }

  // The game's meta record as it stands in its store now.
  meta::MetaRecord storedRecord() {
    SqliteStore store(data / kStoreFileName);
    return meta::readMetaRecord(store.get("brenvo.bm.pellora").value_or(""));
  }

  service::testing::ServiceFixture service;
  fs::path data;
  VirtualDisplay screen{1280, 1024};
  std::unique_ptr<Child> game;
  std::optional<Window> window;
};

// How many lines of the service's access log (one JSON object a line) answered `method` on
// `path` with `status`.
int requestsLogged(const std::string& log, std::string_view method, std::string_view path,
                   int status) {
  int count = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    const json entry = json::parse(line, nullptr, false);
    if (entry.is_discarded()) continue;
    if (entry.value("method", "") == method && entry.value("path", "") == path &&
        entry.value("status", 0) == status) {
      ++count;
    }
  }
  return count;
}

TEST_F(OnlineE2E, SyncsShortlyAfterStartAndTheServiceHoldsTheWallet) {
  seedStore();
  startGame();
  ASSERT_TRUE(waitFor([this] { return storedRecord().synced; }, 30s)) << service.service->out();
  const meta::MetaRecord synced = storedRecord();
  EXPECT_EQ(synced.gems, 75);
  EXPECT_EQ(synced.pend, 0);
  EXPECT_EQ(synced.seq, 1);
  // One sync, and neither a usage ping (automation) nor anything else but the seasons file.
  const std::string log = service.service->out();
  EXPECT_EQ(requestsLogged(log, "POST", "/api/sync", 200), 1) << log;
  EXPECT_EQ(log.find("/api/hello"), std::string::npos) << log;
  EXPECT_GE(requestsLogged(log, "GET", "/seasons.json", 200), 1) << log;

  // The service's own count and wallet: another device that adds nothing reads 75 gems and
  // the look on that key.
  const auto stats =
      service::testing::ServiceProcess::run({"stats", "--data", service.data.string()});
  EXPECT_EQ(json::parse(stats.out)["keys"], 1) << stats.out;
  service::testing::SyncRequest probe;
  probe.player = kKey;
  probe.device = "probe0000001";
  const auto reply = service.client()->post("/api/sync", probe.body());
  ASSERT_EQ(reply.status, 200) << reply.body;
  const json wallet = json::parse(reply.body);
  EXPECT_EQ(wallet["gems"], 75);
  EXPECT_EQ(wallet["inv"], json::array({"candy-board"}));

  requestClose(screen.x(), *window);
  const std::optional<int> status = game->waitExit(15s);
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(OnlineE2E, KeyOffSendsNoSync) {
  {
    SqliteStore store(data / kStoreFileName);
    meta::MetaRecord record;
    record.gems = 20;
    record.pend = 20;
    ASSERT_TRUE(store.set("brenvo.bm.pellora", meta::writeMetaRecord(record)));
  }
  startGame();
  // The seasons file is asked for at the hub's start; well after 1.2 s there is still no sync.
  ASSERT_TRUE(waitFor(
      [this] { return service.service->out().find("/seasons.json") != std::string::npos; }, 30s));
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(service.service->out().find("/api/sync"), std::string::npos);
  EXPECT_FALSE(storedRecord().synced);
  requestClose(screen.x(), *window);
  EXPECT_TRUE(game->waitExit(15s));
}

}  // namespace
}  // namespace pellora::e2e
