// Many game clients at once against the real service on either store, and a crash in the
// middle of it.
#include <gtest/gtest.h>

#include <thread>

#include "support/game_clients.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

constexpr int kClients = 16;
constexpr int kRounds = 200;

class ServiceLoad : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(GetParam());
    fixture = std::make_unique<ServiceFixture>(GetParam());
    fixture->start();
    for (int i = 0; i < kClients; ++i)
      clients.push_back(
          std::make_unique<GameClient>(i, fixture->certs.caFile, fixture->service->port()));
  }

  // Runs every client's rounds on its own thread; each stops at its first unanswered sync.
  void runRounds() {
    std::vector<std::thread> threads;
    for (auto& client : clients) {
      threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round) {
          if (!client->round(answers)) break;
        }
        ++finished;
      });
    }
    while (killAfter > 0 && answers < killAfter && finished < kClients)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (killAfter > 0) fixture->service->kill9();
    for (auto& thread : threads)
      thread.join();
  }

  std::unique_ptr<ServiceFixture> fixture;
  GameClients clients;
  std::atomic<int> answers{0};
  std::atomic<int> finished{0};  // clients whose rounds have ended
  int killAfter = 0;
};

TEST_P(ServiceLoad, SixteenClientsOnFourKeysKeepEveryWalletExact) {
  runRounds();
  EXPECT_GE(answers, kClients * kRounds);
  expectAccountsMatchWhatClientsWereTold(clients, *fixture->client(), answers);
}

TEST_P(ServiceLoad, AKillInTheMiddleLosesNothingThatWasAnswered) {
  killAfter = kClients * kRounds / 3;
  runRounds();
  EXPECT_LT(answers, kClients * kRounds) << "the service was killed during the load";
  fixture->start();  // the same data, a new port
  for (auto& client : clients)
    client->setPort(fixture->service->port());
  expectAccountsMatchWhatClientsWereTold(clients, *fixture->client(), answers);
}

PELLORA_INSTANTIATE_FOR_BOTH_STORES(ServiceLoad);

}  // namespace
}  // namespace pellora::service::testing
