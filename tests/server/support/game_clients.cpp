/*
 * Plays the game's side of the sync and keeps its own books to compare with the service's. A round
 * changes the pending gems and sends them under the next number; only an accepted answer moves
 * them to the confirmed total. At the end all clients are flushed and their confirmed totals,
 * added up per key, must equal the wallets.
 */
#include "game_clients.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace pellora::service::testing {

using Json = nlohmann::json;

// Clients 1 and 5 share a key, as 5 % 4 is 1, but have devices of their own. The seed depends on
// the index alone, so each client's random choices repeat from run to run.
GameClient::GameClient(int index, const std::filesystem::path& caFile, int port)
    : key_(testKey(index % kLoadKeys)),
      device_("device" + std::to_string(100000 + index)),
      random_(static_cast<unsigned>(index) * 7919u + 1u),
      http_(caFile, port) {}

bool GameClient::round(std::atomic<int>& answers) {
  // The large first gain keeps wallets clear of 0, where the service cuts off and the sums would
  // no longer agree. At 20 spent a round it lasts 5000 rounds.
  pend_ += first_ ? 100'000 : std::uniform_int_distribution<int>(-20, 40)(random_);
  first_ = false;
  if (chance(20)) inv_.push_back(device_ + "-item-" + std::to_string(inv_.size()));
  // The game sends one sync at a time and never an old one again: a lower number only ever
  // comes from a reset record, which the service counts as new.
  return sync(/*mayLose=*/true, answers);
}

bool GameClient::flush(std::atomic<int>& answers) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (sync(/*mayLose=*/false, answers)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool GameClient::chance(int percent) {
  return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
}

SyncRequest GameClient::request(std::int64_t seq, std::int64_t delta) const {
  SyncRequest r;
  r.player = key_;
  r.device = device_;
  r.seq = seq;
  r.delta = delta;
  r.inv = inv_;
  return r;
}

bool GameClient::sync(bool mayLose, std::atomic<int>& answers) {
  // `seq_` is the last number whose answer was taken, so a failed or lost try is repeated under
  // the same number with all that is pending by then.
  const Reply reply = http_.post("/api/sync", request(seq_ + 1, pend_).body());
  if (reply.status != 200) return failed(reply);
  ++answers;
  // Say 10 gems went out as number 4 and the answer is lost. If the next round gains 5, it sends
  // 15 as number 4 again, and the service must replace the 10, not add to it.
  if (mayLose && chance(10)) return true;  // the answer is "lost": keep pend and seq
  const auto answer = Json::parse(reply.body, nullptr, false);
  if (!answer.is_object() || !answer["gems"].is_number_integer()) return failed(reply);
  confirmed_ += pend_;
  pend_ = 0;
  ++seq_;
  confirmedItems_ = inv_;
  return true;
}

bool GameClient::failed(const Reply& reply) {
  lastFailure_ = "status " + std::to_string(reply.status) + " " + reply.body;
  return false;
}

void expectAccountsMatchWhatClientsWereTold(GameClients& clients, HttpsClient& http,
                                            std::atomic<int>& answers) {
  // Needed before adding up: after a lost answer the service has counted gems that the client
  // still holds as pending.
  for (auto& client : clients)
    ASSERT_TRUE(client->flush(answers)) << client->lastFailure();
  std::map<std::string, std::int64_t> wallets;
  std::map<std::string, std::set<std::string>> items;
  for (const auto& client : clients) {
    wallets[client->key()] += client->confirmed();
    items[client->key()].insert(client->confirmedItems().begin(), client->confirmedItems().end());
  }
  for (const auto& [key, total] : wallets) {
    // A device name of its own keeps this look apart from the numbering of the clients' devices.
    SyncRequest look;
    look.player = key;
    look.device = "checker00001";
    const Reply reply = http.post("/api/sync", look.body());
    ASSERT_EQ(reply.status, 200);
    const Json answer = Json::parse(reply.body);
    EXPECT_EQ(answer["gems"], total) << key;
    const auto inv = answer["inv"].get<std::vector<std::string>>();
    for (const auto& item : items[key]) {
      EXPECT_NE(std::find(inv.begin(), inv.end(), item), inv.end()) << item;
    }
  }
}

}  // namespace pellora::service::testing
