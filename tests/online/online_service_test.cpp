// The online services against the real pellora-service over TLS on loopback, through the real
// network client, trusting the test run's own authority. Each device is a store of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "meta/catalogue.h"
#include "meta/meta_store.h"
#include "online/key_actions.h"
#include "online/seasons_refresh.h"
#include "online/sync_client.h"
#include "online/usage_ping.h"
#include "online_device.h"
#include "platform/net/curl_http_client.h"
#include "platform/store/sqlite_store.h"
#include "support/service_fixture.h"

namespace pellora::online {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service::testing::ServiceFixture;

// The service, and a network client of the game pointed at it.
class OnlineService : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    base = "https://127.0.0.1:" + std::to_string(service.service->port());
    net::CurlClientOptions options;
    options.policy = net::ConnectPolicy({base});
    options.caFile = service.certs.caFile.string();
    http = std::make_unique<net::CurlHttpClient>(std::move(options));
  }

  // Hands over answers until `done` holds (or 20 s pass, which fails the test).
  void pump(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
      http->deliver();
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(done());
  }

  json stats() {
    const auto run =
        service::testing::ServiceProcess::run({"stats", "--data", service.data.string()});
    return json::parse(run.out, nullptr, false);
  }

  ServiceFixture service;
  std::string base;
  std::unique_ptr<net::CurlHttpClient> http;
};

// Counts the answers handed over (the refresh reports none of its own).
class Counting final : public net::HttpClient {
 public:
  explicit Counting(net::HttpClient& inner) : inner_(inner) {}
  void send(net::HttpRequest request, net::HttpDone done) override {
    inner_.send(std::move(request), [this, done = std::move(done)](net::HttpResponse response) {
      done(std::move(response));
      ++ended;
    });
  }
  std::size_t deliver() override { return inner_.deliver(); }
  void finishKeepAlive(int limitMs) override { inner_.finishKeepAlive(limitMs); }
  int ended = 0;

 private:
  net::HttpClient& inner_;
};

// One out-of-range value refuses a whole body at the service; a damaged local record must
// still sync, now and after.
TEST_F(OnlineService, ADamagedRecordStillSyncs) {
  Device d(service.folder / "damaged", *http, base);
  d.keys.setKeyOn();
  d.meta.give(meta::Reward::ofGems(50));
  meta::MetaRecord& r = d.meta.s();
  r.seq = -3;
  r.daily = {"31/12/2026", 11, -2, {}};
  r.seasons["winter-2026"].pts = 4'000'000'000;
  r.seasons["winter-2026"].free = {1, 1, 1LL << 35};
  for (int i = 0; i < 70; ++i)
    r.seasons["winter-2026"].prem.push_back(i % 10);
  for (int i = 0; i < 300; ++i)
    r.seasons["gone-" + std::to_string(1000 + i)].pts = 2;
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "the next sync" : "the first sync");
    if (again) d.meta.give(meta::Reward::ofGems(5));
    d.start();
    pump([&] { return d.outcome.has_value(); });
    EXPECT_EQ(d.outcome, SyncOutcome::ok);
  }
  EXPECT_EQ(d.meta.s().gems, 55);
  EXPECT_EQ(d.meta.s().pend, 0);
  EXPECT_EQ(d.meta.s().seq, 2);
}

// Device A gets a key and earns; device B types A's key with slips and gets A's things while
// keeping its own.
TEST_F(OnlineService, ThingsMoveToAnotherDeviceThroughTheKey) {
  Device a(service.folder / "a", *http, base);
  a.keys.setKeyOn();
  a.meta.give(meta::Reward::ofGems(120));
  a.meta.give(meta::Reward::ofItem("winter-board"));
  a.meta.equip("board", "winter-board");
  a.meta.addPoints("winter-2026", 40);
  a.meta.season("winter-2026").free = {0};
  a.meta.s().daily = {"2026-12-14", 2, 2, {}};
  a.start();
  pump([&] { return a.outcome.has_value(); });
  ASSERT_EQ(a.outcome, SyncOutcome::ok);
  EXPECT_EQ(a.meta.s().gems, 120);
  EXPECT_EQ(a.meta.s().pend, 0);
  EXPECT_EQ(stats()["keys"], 1);

  Device b(service.folder / "b", *http, base);
  b.meta.give(meta::Reward::ofGems(30));
  b.meta.give(meta::Reward::ofItem("candy-sparkle"));
  b.meta.addPoints("winter-2026", 55);
  b.meta.s().daily = {"2026-12-15", 3, 3, {}};
  // Display form typed by hand: lower case, o for 0, l for 1, blanks for dashes.
  std::string typed = formatKey(a.keys.getPlayerKey());
  for (char& c : typed) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '0') c = 'o';
    if (c == '1') c = 'l';
    if (c == '-') c = ' ';
  }
  b.field = typed;
  b.actions.useKey();
  pump([&] { return b.toasts.size() == 2; });
  EXPECT_EQ(b.toasts,
            (std::vector<std::string>{std::string(kCheckingKey), std::string(kWelcomeBack)}));
  EXPECT_EQ(b.keys.getPlayerKey(), a.keys.getPlayerKey());
  EXPECT_TRUE(b.keys.isKeyOn());
  const meta::MetaRecord& got = b.meta.s();
  EXPECT_EQ(got.gems, 150);  // A's 120 and B's own 30
  EXPECT_EQ(got.inv, (std::vector<std::string>{"candy-sparkle", "winter-board"}));
  EXPECT_EQ(got.seasons.at("winter-2026").pts, 55);
  EXPECT_EQ(got.seasons.at("winter-2026").free, (std::vector<long long>{0}));
  EXPECT_EQ(got.daily.last, "2026-12-15");  // B's later day stays
  EXPECT_EQ(got.pend, 0);
  // What B holds survives a restart of B.
  EXPECT_EQ(meta::readMetaRecord(*b.store.get("brenvo.bm.pellora")), got);

  // A syncs again and now sees B's gems and look on the shared key.
  a.start();
  pump([&] { return a.outcome.has_value(); });
  EXPECT_EQ(a.meta.s().gems, 150);
  EXPECT_EQ(a.meta.s().inv, (std::vector<std::string>{"winter-board", "candy-sparkle"}));
  EXPECT_EQ(a.meta.s().seasons.at("winter-2026").pts, 55);
}

// The wallet arithmetic on the real service, with gems gained while a request is out.
TEST_F(OnlineService, WalletArithmetic) {
  Device d(service.folder / "d", *http, base);
  d.keys.setKeyOn();
  d.meta.give(meta::Reward::ofGems(25));
  d.start();
  pump([&] { return d.outcome.has_value(); });
  EXPECT_EQ(d.meta.s().gems, 25);
  EXPECT_EQ(d.meta.s().pend, 0);
  EXPECT_EQ(d.meta.s().seq, 1);

  d.meta.give(meta::Reward::ofGems(10));
  ASSERT_TRUE(d.meta.spend(4));
  d.start();
  d.meta.give(meta::Reward::ofGems(2));  // while the request is out
  pump([&] { return d.outcome.has_value(); });
  EXPECT_EQ(d.outcome, SyncOutcome::ok);
  EXPECT_EQ(d.meta.s().pend, 2);
  EXPECT_EQ(d.meta.s().gems, 31 + 2);  // the service holds 31

  // The two pending gems go with the next sync; the wallet on the service matches.
  d.start();
  pump([&] { return d.outcome.has_value(); });
  EXPECT_EQ(d.meta.s().gems, 33);
  EXPECT_EQ(d.meta.s().pend, 0);
  EXPECT_EQ(d.meta.s().seq, 3);
}

TEST_F(OnlineService, UnknownTypedKeyAndAServiceThatIsGone) {
  Device d(service.folder / "d", *http, base);
  d.meta.give(meta::Reward::ofGems(7));
  const meta::MetaRecord before = d.meta.s();
  d.field = "BRV-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ";
  d.actions.useKey();
  pump([&] { return d.toasts.size() == 2; });
  EXPECT_EQ(d.toasts.back(), kKeyNotFound);
  EXPECT_EQ(d.meta.s(), before);
  EXPECT_FALSE(d.keys.isKeyOn());
  EXPECT_EQ(stats()["keys"], 0);  // a failed take-over leaves no trace

  ASSERT_EQ(service.service->terminate(), 0);
  d.toasts.clear();
  d.actions.useKey();
  pump([&] { return d.toasts.size() == 2; });
  EXPECT_EQ(d.toasts.back(), kNoConnection);
  EXPECT_EQ(d.meta.s(), before);
  EXPECT_EQ(d.store.get("brenvo.bm.pellora"), meta::writeMetaRecord(before));
}

TEST_F(OnlineService, SecondTriggerWhileOneIsOutAndKeyOff) {
  Device d(service.folder / "d", *http, base);
  d.start();  // key off: nothing goes out
  EXPECT_EQ(d.outcome, SyncOutcome::offline);
  d.sync.sync({.join = std::nullopt, .keepalive = true});
  EXPECT_EQ(stats()["keys"], 0);
  EXPECT_EQ(d.store.get(kPlayerStoreKey), std::nullopt);

  d.keys.setKeyOn();
  d.meta.give(meta::Reward::ofGems(5));
  std::vector<SyncOutcome> outcomes;
  d.sync.sync({}, [&](SyncOutcome o) { outcomes.push_back(o); });
  d.sync.sync({}, [&](SyncOutcome o) { outcomes.push_back(o); });
  EXPECT_EQ(outcomes, std::vector<SyncOutcome>{SyncOutcome::offline});
  pump([&] { return outcomes.size() == 2; });
  EXPECT_EQ(outcomes.back(), SyncOutcome::ok);
  EXPECT_EQ(d.meta.s().seq, 1);  // one sync reached the service
  EXPECT_EQ(d.meta.s().gems, 5);
}

TEST_F(OnlineService, PingOnTheFirstStartThenOncePerUtcDay) {
  MemoryStore store;
  const UsagePing ping{base, "pellora", "windows", false};
  // The service counts by its own UTC day: first and returning pings of this one run.
  auto counted = [&](const char* field) {
    long long n = 0;
    const json counts = stats();
    for (const auto& row : counts["pings"]) {
      EXPECT_EQ(row["game"], "pellora");
      EXPECT_EQ(row["platform"], "windows");
      n += row[field].get<long long>();
    }
    return n;
  };
  sendUsagePing(store, *http, ping, "2026-12-15");
  http->finishKeepAlive(5000);  // a keep-alive request: finished before the program ends
  EXPECT_EQ(counted("first"), 1);
  sendUsagePing(store, *http, ping, "2026-12-15");
  http->finishKeepAlive(5000);
  EXPECT_EQ(counted("first") + counted("returning"), 1);
  sendUsagePing(store, *http, ping, "2026-12-16");
  http->finishKeepAlive(5000);
  EXPECT_EQ(counted("first"), 1);
  EXPECT_EQ(counted("returning"), 1);
}

TEST_F(OnlineService, RefreshTakesOnlyANewerValidFileAndStoresIt) {
  struct Case {
    std::string served;
    bool taken;
  };
  const std::string newer = service::testing::seasonsFileText("2026-12-20");
  const Case cases[] = {
      {service::testing::seasonsFileText("2026-11-28"), false},  // the same edition
      {service::testing::seasonsFileText("2026-01-01"), false},  // older
      {newer, true},
  };
  for (const Case& c : cases) {
    service::testing::writeFile(service.content / "seasons.json", c.served);
    MemoryStore store;
    meta::SeasonsFile inUse = meta::builtinSeasonsFile();
    int used = 0;
    Counting counting(*http);
    auto token = startSeasonsRefresh(counting, base, store,
                                     {[&]() -> const meta::SeasonsFile& { return inUse; },
                                      [&](meta::SeasonsFile f) {
                                        inUse = std::move(f);
                                        ++used;
                                      }});
    pump([&] { return counting.ended == 1; });
    EXPECT_EQ(used, c.taken ? 1 : 0) << c.served.substr(0, 60);
    EXPECT_EQ(store.get("brenvo.seasons").has_value(), c.taken);
    if (c.taken) {
      EXPECT_EQ(inUse.updated, "2026-12-20");
      EXPECT_EQ(*store.get("brenvo.seasons"), newer);
    }
  }
}

}  // namespace
}  // namespace pellora::online
