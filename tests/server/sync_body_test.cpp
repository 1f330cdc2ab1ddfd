/*
 * Checks how request bodies become typed values and how an account becomes the answer text.
 * Reading yields either a body or an error text, so the tests look at the body first and print the
 * error when it is absent. Good bodies are compared field by field, while the malformed ones come
 * from shared lists in which each entry says what is wrong with it.
 */
#include "sync_body.h"

#include <gtest/gtest.h>

#include "hello_body.h"
#include "support/bad_bodies.h"
#include "support/service_fixture.h"

namespace pellora::service {
namespace {

TEST(SyncBody, ReadsTheGamesBody) {
  testing::SyncRequest request;
  request.player = "bp_abcdefghijklmnopqrstuvwx";
  request.delta = -7;
  request.seq = 12;
  request.join = true;
  request.inv = {"fx-eid", "winter-board"};
  request.seasons = {{"winter-2026", {{"pts", 40}, {"free", {0, 1}}, {"prem", {1}}}}};
  request.daily = {{"last", "2026-12-01"}, {"step", 3}, {"total", 10}};
  const auto read = readSyncBody(request.body());
  // Stops the test here on a refusal, because the lines below dereference the body.
  ASSERT_TRUE(read.body) << read.error;
  const SyncCall& call = read.body->call;
  EXPECT_EQ(read.body->player, "bp_abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(call.game, "pellora");
  EXPECT_EQ(call.device, "dev000000001");
  EXPECT_EQ(call.delta, -7);
  EXPECT_EQ(call.seq, 12);
  EXPECT_TRUE(call.join);
  EXPECT_EQ(call.inv, (std::vector<std::string>{"fx-eid", "winter-board"}));
  // The short JSON names map by position: pts 40, then the free tiers {0, 1}, then the prem tiers
  // {1}.
  EXPECT_EQ(call.seasons.at("winter-2026"), (SeasonProgress{40, {0, 1}, {1}}));
  EXPECT_EQ(call.daily, (DailyGift{"2026-12-01", 3, 10}));
}

TEST(SyncBody, OptionalPartsDefaultToEmpty) {
  const auto read =
      readSyncBody(R"({"game":"pellora","delta":0,"seq":1,"player":"bk_0123456789abcdefghjk",)"
                   R"("device":"abcdefabcdef"})");
  ASSERT_TRUE(read.body) << read.error;
  EXPECT_FALSE(read.body->call.join);
  EXPECT_TRUE(read.body->call.inv.empty());
  EXPECT_TRUE(read.body->call.seasons.empty());
  // An absent daily part stays an empty optional, which differs from a gift with default values.
  EXPECT_FALSE(read.body->call.daily);
}

TEST(SyncBody, RefusesEveryMalformedBodyWithAReason) {
  for (const auto& bad : testing::badSyncBodies("bk_0123456789abcdefghjk")) {
    const auto read = readSyncBody(bad.body);
    EXPECT_FALSE(read.body) << bad.what;
    EXPECT_FALSE(read.error.empty()) << bad.what;
  }
}

TEST(SyncBody, AnswerCarriesTheFourFields) {
  Account account;
  account.gems = 42;
  account.inv = {"fx-eid"};
  account.seasons["winter-2026"] = {40, {0, 2}, {1}};
  account.daily = {"2026-12-01", 3, 10};
  // Comparing parsed JSON ignores key order and spacing, yet a missing or additional field still
  // fails.
  const auto answer = nlohmann::json::parse(syncAnswer(account));
  EXPECT_EQ(answer,
            nlohmann::json::parse(R"({"gems":42,"inv":["fx-eid"],)"
                                  R"("seasons":{"winter-2026":{"pts":40,"free":[0,2],"prem":[1]}},)"
                                  R"("daily":{"last":"2026-12-01","step":3,"total":10}})"));
}

TEST(HelloBody, ReadsThePingAndRefusesAnythingElse) {
  EXPECT_EQ(readHelloBody(R"({"g":"pellora","p":"windows","n":1})"),
            (Hello{"pellora", "windows", true}));
  // The number n becomes a flag: 1 reads as true above, 0 as false here.
  EXPECT_EQ(readHelloBody(R"({"g":"pellora","p":"windows","n":0})"),
            (Hello{"pellora", "windows", false}));
  for (const auto& bad : testing::badHelloBodies()) {
    EXPECT_FALSE(readHelloBody(bad.body)) << bad.what;
  }
}

}  // namespace
}  // namespace pellora::service
