// Game clients for the load tests: each syncs under one of a few keys the game's way, keeping
// its pending gems and its last sync number until an answer arrives, and afterwards every
// wallet is checked against what the clients were told.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "https_client.h"
#include "service_fixture.h"

namespace pellora::service::testing {

inline constexpr int kLoadKeys = 4;

// One installation of the game. Some answers it "loses" on purpose and some requests it sends
// late, out of order.
class GameClient {
 public:
  GameClient(int index, const std::filesystem::path& caFile, int port);

  // One round: gain or spend, maybe get an item, sync. False when the service did not answer.
  bool round(std::atomic<int>& answers);
  // Syncs until an answer is taken, as the game's next start would (the same `seq` as the
  // unanswered try); false after many tries.
  bool flush(std::atomic<int>& answers);

  void setPort(int port) { http_.setPort(port); }
  [[nodiscard]] const std::string& key() const { return key_; }
  [[nodiscard]] std::int64_t confirmed() const { return confirmed_; }
  [[nodiscard]] const std::vector<std::string>& confirmedItems() const { return confirmedItems_; }
  // What the last request that got no usable answer got instead, for failure messages.
  [[nodiscard]] const std::string& lastFailure() const { return lastFailure_; }

 private:
  bool chance(int percent);
  [[nodiscard]] SyncRequest request(std::int64_t seq, std::int64_t delta) const;
  bool sync(bool mayLose, std::atomic<int>& answers);
  bool failed(const Reply& reply);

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
  std::string lastFailure_;
};

using GameClients = std::vector<std::unique_ptr<GameClient>>;

// Flushes every client, then expects each key's wallet (asked through `http`) to be the sum
// of what its clients were told, and its items to hold every item they were told of.
void expectAccountsMatchWhatClientsWereTold(GameClients& clients, HttpsClient& http,
                                            std::atomic<int>& answers);

}  // namespace pellora::service::testing
