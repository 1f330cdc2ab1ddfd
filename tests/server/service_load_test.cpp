// Many game clients at once against the real service, and a crash in the middle of it.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "support/service_fixture.h"

namespace pellora::service::testing {
namespace {

using Json = nlohmann::json;

constexpr int kClients = 16;
constexpr int kKeys = 4;
constexpr int kRounds = 200;

// One installation of the game syncing under a key, the game's way: it keeps its pending gems
// and its last sync number until an answer arrives. Some answers it "loses" on purpose and
// some requests it sends late, out of order.
class GameClient {
 public:
  GameClient(int index, const ServiceFixture& fixture)
      : key_(testKey(index % kKeys)),
        device_("device" + std::to_string(100000 + index)),
        random_(static_cast<unsigned>(index) * 7919u + 1u),
        http_(fixture.certs.caFile, fixture.service->port()) {}

  // One round: gain or spend, maybe get an item, sync. False when the service did not answer.
  bool round(std::atomic<int>& answers) {
    pend_ += first_ ? 100'000 : std::uniform_int_distribution<int>(-20, 40)(random_);
    first_ = false;
    if (chance(20)) inv_.push_back(device_ + "-item-" + std::to_string(inv_.size()));
    if (seq_ > 1 && chance(5)) {
      // A copy of an old request arriving late: it must change nothing.
      const Reply stale = http_.post("/api/sync", request(seq_ - 1, 999).body());
      if (stale.status != 200) return false;
    }
    return sync(/*mayLose=*/true, answers);
  }

  // Syncs until an answer is taken, as the game's next start would; false after many tries.
  bool flush(std::atomic<int>& answers) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (sync(/*mayLose=*/false, answers)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void setPort(int port) { http_.setPort(port); }
  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] std::int64_t confirmed() const { return confirmed_; }
  [[nodiscard]] const std::vector<std::string>& confirmedItems() const { return confirmedItems_; }

 private:
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }

  SyncRequest request(std::int64_t seq, std::int64_t delta) const {
    SyncRequest r;
    r.player = key_;
    r.device = device_;
    r.seq = seq;
    r.delta = delta;
    r.inv = inv_;
    return r;
  }

  bool sync(bool mayLose, std::atomic<int>& answers) {
    const Reply reply = http_.post("/api/sync", request(seq_ + 1, pend_).body());
    if (reply.status != 200) return false;
    ++answers;
    if (mayLose && chance(10)) return true;  // the answer is "lost": keep pend and seq
    const auto answer = Json::parse(reply.body, nullptr, false);
    if (!answer.is_object() || !answer["gems"].is_number_integer()) return false;
    confirmed_ += pend_;
    pend_ = 0;
    ++seq_;
    confirmedItems_ = inv_;
    return true;
  }

  std::string key_;
  std::string device_;
  std::mt19937 random_;
  HttpsClient http_;
  bool first_ = true;
  std::int64_t pend_ = 0;
  std::int64_t seq_ = 0;
  std::int64_t confirmed_ = 0;
  std::vector<std::string> inv_;
  std::vector<std::string> confirmedItems_;
};

class ServiceLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.start();
    for (int i = 0; i < kClients; ++i)
      clients.push_back(std::make_unique<GameClient>(i, fixture));
  }

  // Runs every client's rounds on its own thread; each stops at its first unanswered sync.
  void runRounds() {
    std::vector<std::thread> threads;
    for (auto& client : clients) {
      threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
          if (!client->round(answers)) return;
        }
      });
    }
    while (killAfter > 0 && answers < killAfter)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (killAfter > 0) fixture.service->kill9();
    for (auto& thread : threads)
      thread.join();
  }

  // Every client's last change is taken, then each key's wallet and items are what its
  // clients were told.
  void expectAccountsMatchWhatClientsWereTold() {
    for (auto& client : clients)
      ASSERT_TRUE(client->flush(answers));
    std::map<std::string, std::int64_t> wallets;
    std::map<std::string, std::set<std::string>> items;
    for (const auto& client : clients) {
      wallets[client->key()] += client->confirmed();
      items[client->key()].insert(client->confirmedItems().begin(), client->confirmedItems().end());
    }
    auto http = fixture.client();
    for (const auto& [key, total] : wallets) {
      SyncRequest look;
      look.player = key;
      look.device = "checker00001";
      const Reply reply = http->post("/api/sync", look.body());
      ASSERT_EQ(reply.status, 200);
      const Json answer = Json::parse(reply.body);
      EXPECT_EQ(answer["gems"], total) << key;
      const auto inv = answer["inv"].get<std::vector<std::string>>();
      for (const auto& item : items[key]) {
        EXPECT_NE(std::find(inv.begin(), inv.end(), item), inv.end()) << item;
      }
    }
  }

  ServiceFixture fixture;
  std::vector<std::unique_ptr<GameClient>> clients;
  std::atomic<int> answers{0};
  int killAfter = 0;
};

TEST_F(ServiceLoad, SixteenClientsOnFourKeysKeepEveryWalletExact) {
  runRounds();
  EXPECT_GE(answers, kClients * kRounds);
  expectAccountsMatchWhatClientsWereTold();
}

TEST_F(ServiceLoad, AKillInTheMiddleLosesNothingThatWasAnswered) {
  killAfter = kClients * kRounds / 3;
  runRounds();
  EXPECT_LT(answers, kClients * kRounds) << "the service was killed during the load";
  fixture.start();  // the same data folder, a new port
  for (auto& client : clients)
    client->setPort(fixture.service->port());
  expectAccountsMatchWhatClientsWereTold();
}

}  // namespace
}  // namespace pellora::service::testing
