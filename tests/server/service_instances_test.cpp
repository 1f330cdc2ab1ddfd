// Two instances of the service on one PostgreSQL database, as behind a load balancer: 16
// clients spread over both, and one instance killed during the load, its clients moving to the
// other with the sync they had in flight.
#include <gtest/gtest.h>

#include <thread>

#include "support/game_clients.h"
#include "support/store_params.h"

namespace pellora::service::testing {
namespace {

constexpr int kClients = 16;
constexpr int kRounds = 150;

class ServiceInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    PELLORA_SKIP_WITHOUT_STORE(StoreKind::postgres);
    fixture = std::make_unique<ServiceFixture>(StoreKind::postgres);
    fixture->start();
    second = fixture->startInstance();
    ASSERT_NE(fixture->service->port(), second->port());
    for (int i = 0; i < kClients; ++i) {
      clients.push_back(std::make_unique<GameClient>(i, fixture->certs.caFile, portOf(i)));
    }
  }

  [[nodiscard]] int portOf(int client) const {
    return client % 2 == 0 ? fixture->service->port() : second->port();
  }

  // A client's rounds. When its instance does not answer it moves to the other one and sends
  // its unanswered sync again there, as a load balancer's retry would.
  void play(GameClient& client, int port, int otherPort) {
    bool moved = false;
    for (int round = 0; round < kRounds; ++round) {
      if (client.round(answers)) continue;
      std::swap(port, otherPort);
      client.setPort(port);
      if (!client.flush(answers)) return;
      moved = true;
    }
    if (moved) ++movedClients;
  }

  // Every client's rounds on its own thread; one instance is killed after `killAfter` answers.
  void runRounds() {
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
      threads.emplace_back([this, i] {
        play(*clients[static_cast<std::size_t>(i)], portOf(i), portOf(i + 1));
        ++finished;
      });
    }
    while (killAfter > 0 && answers < killAfter && finished < kClients)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (killAfter > 0) second->kill9();
    for (auto& thread : threads)
      thread.join();
  }

  std::unique_ptr<ServiceFixture> fixture;
  std::unique_ptr<ServiceProcess> second;
  GameClients clients;
  std::atomic<int> answers{0};
  std::atomic<int> finished{0};  // clients whose rounds have ended
  std::atomic<int> movedClients{0};
  int killAfter = 0;
};

TEST_F(ServiceInstances, SixteenClientsOverTwoInstancesKeepEveryWalletExact) {
  runRounds();
  EXPECT_GE(answers, kClients * kRounds);
  EXPECT_EQ(movedClients, 0);
  // Asked through either instance, the totals are the same.
  expectAccountsMatchWhatClientsWereTold(clients, *fixture->client(), answers);
  HttpsClient other(fixture->certs.caFile, second->port());
  expectAccountsMatchWhatClientsWereTold(clients, other, answers);
}

TEST_F(ServiceInstances, AKillNineOfOneInstanceLosesNothingThatWasAnswered) {
  killAfter = kClients * kRounds / 3;
  runRounds();
  EXPECT_GT(movedClients, 0) << "clients of the killed instance moved to the other";
  for (auto& client : clients)  // the balancer sends everyone to the one left
    client->setPort(fixture->service->port());
  expectAccountsMatchWhatClientsWereTold(clients, *fixture->client(), answers);
}

}  // namespace
}  // namespace pellora::service::testing
