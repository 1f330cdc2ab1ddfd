// Cloud sync against the real service over TLS on loopback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/bad_bodies.h"
#include "support/service_fixture.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

using Json = nlohmann::json;

// Everything the store holds, as text: the SQLite folder's files, or every row of every
// table of the PostgreSQL database.
std::vector<std::pair<std::string, std::string>> storedText(const ServiceFixture& fixture) {
  std::vector<std::pair<std::string, std::string>> found;
  if (fixture.store == StoreKind::sqlite) {
    for (const auto& entry : std::filesystem::directory_iterator(fixture.data))
      found.emplace_back(entry.path().string(), readFile(entry.path()));
    return found;
  }
  for (const char* table :
       {"players", "accounts", "devices", "device_last", "pings", "schema_version"}) {
    std::string text;
    for (const auto& row :
         runSql(fixture.database->url(), std::string("SELECT t::text FROM ") + table + " t"))
      text += row[0] + "\n";
    EXPECT_FALSE(text.empty() && std::string(table) != "pings") << table;
    found.emplace_back(table, text);
  }
  return found;
}

class ServiceSync : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(GetParam());
    fixture = std::make_unique<ServiceFixture>(GetParam());
    fixture->start();
    http = fixture->client();
  }

  // Sends the request; expects 200 and returns the answer.
  Json sync(const SyncRequest& request) {
    const Reply reply = http->post("/api/sync", request.body());
    EXPECT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.header("content-type"), "application/json");
    const auto answer = Json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(answer.is_object()) << reply.body;
    return answer;
  }

  SyncRequest request(std::int64_t seq, std::int64_t delta) const {
    SyncRequest r;
    r.player = key;
    r.seq = seq;
    r.delta = delta;
    return r;
  }

  std::unique_ptr<ServiceFixture> fixture;
  std::unique_ptr<HttpsClient> http;
  std::string key = testKey(1);
};

TEST_P(ServiceSync, UnknownTakeOverIs404AndCreatesNothing) {
  SyncRequest takeOver = request(1, 40);
  takeOver.join = true;
  for (int i = 0; i < 2; ++i) {
    const Reply reply = http->post("/api/sync", takeOver.body());
    EXPECT_EQ(reply.status, 404);
    EXPECT_TRUE(Json::parse(reply.body, nullptr, false).contains("error")) << reply.body;
  }
  auto statsArgs = fixture->storeArgs();
  statsArgs.insert(statsArgs.begin(), "stats");
  const Finished stats = ServiceProcess::run(statsArgs);
  ASSERT_EQ(stats.status, 0) << stats.err;
  EXPECT_EQ(Json::parse(stats.out)["keys"], 0);
}

TEST_P(ServiceSync, FirstSyncCreatesTheAccountThatATakeOverThenFinds) {
  const Json first = sync(request(1, 25));
  EXPECT_EQ(first["gems"], 25);
  EXPECT_EQ(first["inv"], Json::array());
  EXPECT_TRUE(first["seasons"].is_object());
  EXPECT_TRUE(first["daily"].is_object());

  SyncRequest takeOver = request(1, 7);  // another device brings its own 7 gems
  takeOver.join = true;
  takeOver.device = "otherdevice1";
  EXPECT_EQ(sync(takeOver)["gems"], 32);
}

// The client's arithmetic, seen from the service: what each answer's `gems` must be.
TEST_P(ServiceSync, WalletFollowsTheGamesDeltas) {
  EXPECT_EQ(sync(request(1, 25))["gems"], 25);  // first sync of 25 gained gems
  EXPECT_EQ(sync(request(2, 6))["gems"], 31);   // gained 10, spent 4
  EXPECT_EQ(sync(request(3, -28))["gems"], 3);
  EXPECT_EQ(sync(request(4, -10))["gems"], 0);  // never below 0
  EXPECT_EQ(sync(request(5, 4))["gems"], 4);
}

TEST_P(ServiceSync, ALostAnswerNeverCountsGemsTwice) {
  EXPECT_EQ(sync(request(1, 25))["gems"], 25);
  EXPECT_EQ(sync(request(2, 6))["gems"], 31);  // this answer is "lost": the game keeps seq 1
  // The game gained 2 more meanwhile and sends seq 2 again with its whole pending 8.
  EXPECT_EQ(sync(request(2, 8))["gems"], 33);
  EXPECT_EQ(sync(request(2, 8))["gems"], 33);  // lost again, sent again: still once
  EXPECT_EQ(sync(request(3, 1))["gems"], 34);
}

// The game's record was reset (unreadable, or of another version): it numbers its syncs from 1
// again with the same device, and sends its whole wallet and everything it owns.
TEST_P(ServiceSync, AResetRecordsSyncsCountFromItsFirst) {
  EXPECT_EQ(sync(request(1, 10))["gems"], 10);
  EXPECT_EQ(sync(request(2, 10))["gems"], 20);
  EXPECT_EQ(sync(request(3, 10))["gems"], 30);
  SyncRequest renumbered = request(1, 7);
  renumbered.inv = {"fx-eid"};
  renumbered.seasons = {{"winter-2026", {{"pts", 99}, {"free", {0}}, {"prem", Json::array()}}}};
  const Json answer = sync(renumbered);
  EXPECT_EQ(answer["gems"], 37);
  EXPECT_EQ(answer["inv"], Json({"fx-eid"}));
  EXPECT_EQ(answer["seasons"]["winter-2026"]["pts"], 99);
  EXPECT_EQ(sync(request(1, 9))["gems"], 39);  // its answer was lost: sent again, once
  EXPECT_EQ(sync(request(2, 1))["gems"], 40);
}

// A device synced under one key, took over another, then takes the first back: every
// take-over is number 1, and the first key's gems stay.
TEST_P(ServiceSync, TakingAKeyBackKeepsItsGems) {
  SyncRequest elsewhere = request(1, 100);
  elsewhere.player = testKey(2);
  elsewhere.device = "otherdevice1";
  EXPECT_EQ(sync(elsewhere)["gems"], 100);
  EXPECT_EQ(sync(request(1, 25))["gems"], 25);
  SyncRequest takeOver = request(1, 25);
  takeOver.player = testKey(2);
  takeOver.join = true;
  EXPECT_EQ(sync(takeOver)["gems"], 125);
  SyncRequest takeBack = request(1, 125);
  takeBack.join = true;
  EXPECT_EQ(sync(takeBack)["gems"], 150);
  takeBack.delta = 126;  // its answer was lost; one gem more pending: counted once
  EXPECT_EQ(sync(takeBack)["gems"], 151);
}

TEST_P(ServiceSync, MergesItemsSeasonsAndDailyAcrossDevices) {
  SyncRequest phone = request(1, 0);
  phone.inv = {"winter-board", "fx-winter"};
  phone.seasons = {{"winter-2026", {{"pts", 40}, {"free", {0, 2}}, {"prem", {1}}}}};
  phone.daily = {{"last", "2026-12-02"}, {"step", 2}, {"total", 9}};
  sync(phone);

  SyncRequest laptop = request(1, 0);
  laptop.device = "laptop000001";
  laptop.inv = {"fx-winter", "winter-sparkle", "Not An Item", "../../etc"};
  laptop.seasons = {{"winter-2026", {{"pts", 25}, {"free", {2, 1, 42}}, {"prem", {1, 3}}}},
                    {"autumn-2026", {{"pts", 100}, {"free", {0}}, {"prem", Json::array()}}}};
  laptop.daily = {{"last", "2026-12-01"}, {"step", 6}, {"total", 30}};
  const Json answer = sync(laptop);
  EXPECT_EQ(answer["inv"], Json({"winter-board", "fx-winter", "winter-sparkle"}));
  EXPECT_EQ(answer["seasons"]["winter-2026"],
            Json::parse(R"({"pts":40,"free":[0,2,1],"prem":[1,3]})"));
  EXPECT_EQ(answer["seasons"]["autumn-2026"], Json::parse(R"({"pts":100,"free":[0],"prem":[]})"));
  EXPECT_EQ(answer["daily"], Json::parse(R"({"last":"2026-12-02","step":2,"total":9})"));

  laptop.seq = 2;
  laptop.daily = {{"last", "2026-12-03"}, {"step", 3}, {"total", 10}};
  EXPECT_EQ(sync(laptop)["daily"], Json::parse(R"({"last":"2026-12-03","step":3,"total":10})"));
}

TEST_P(ServiceSync, BothKeyFormsAreAccounts) {
  SyncRequest older = request(1, 12);
  older.player = "bp_abcdefghijklmnopqrstuvwx";
  EXPECT_EQ(sync(older)["gems"], 12);
  EXPECT_EQ(sync(request(1, 3))["gems"], 3);  // another key, another wallet
}

TEST_P(ServiceSync, RefusesEveryBadBodyWith400AndAShortJsonError) {
  for (const auto& bad : badSyncBodies(key)) {
    const Reply reply = http->post("/api/sync", bad.body);
    EXPECT_EQ(reply.status, 400) << bad.what;
    const auto error = Json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(error.is_object() && error["error"].is_string()) << bad.what << ": " << reply.body;
    EXPECT_EQ(reply.header("content-type"), "application/json") << bad.what;
  }
  // None of them made an account.
  SyncRequest takeOver = request(1, 0);
  takeOver.join = true;
  EXPECT_EQ(http->post("/api/sync", takeOver.body()).status, 404);
}

TEST_P(ServiceSync, RefusesBodiesOver64KiB) {
  SyncRequest big = request(1, 5);
  for (int i = 0; i < 7000; ++i)
    big.inv.push_back("item-" + std::to_string(i));
  ASSERT_GT(big.body().size(), 64u * 1024);
  const Reply sized = http->post("/api/sync", big.body());
  EXPECT_EQ(sized.status, 413);
  auto chunkedClient = fixture->client();
  const Reply chunked = chunkedClient->postChunked("/api/sync", big.body());
  EXPECT_EQ(chunked.status, 413);
  // A body just under the limit is read (and refused only for what it says).
  EXPECT_EQ(fixture->client()->postChunked("/api/sync", request(1, 5).body()).status, 200);
}

TEST_P(ServiceSync, KeysAppearNeitherInTheDatabaseNorInTheLog) {
  sync(request(1, 25));
  SyncRequest older = request(1, 5);
  older.player = "bp_abcdefghijklmnopqrstuvwx";
  sync(older);
  fixture->service->terminate();
  for (const auto& [where, bytes] : storedText(*fixture)) {
    EXPECT_EQ(bytes.find(key), std::string::npos) << where;
    EXPECT_EQ(bytes.find(key.substr(3)), std::string::npos) << where;
    EXPECT_EQ(bytes.find("abcdefghijklmnopqrstuvwx"), std::string::npos) << where;
  }
  const std::string log = fixture->service->out() + fixture->service->err();
  EXPECT_NE(log.find(R"("method":"POST","path":"/api/sync","route":"sync","status":200)"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(key.substr(3)), std::string::npos);
  EXPECT_EQ(log.find("127.0.0.1 "), std::string::npos) << "no addresses in the log";
  if (fixture->database) {  // the connection string is a secret: only its database is named
    EXPECT_EQ(log.find(fixture->database->url()), std::string::npos) << log;
    EXPECT_NE(log.find("accounts in the database pellora_test_"), std::string::npos) << log;
  }
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(ServiceSync);

}  // namespace
}  // namespace pellora::service::testing
