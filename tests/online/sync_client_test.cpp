// The sync against a scripted network: what goes out, the merge of what comes back, the
// guards, and answers that are not what the service should send.
#include "online/sync_client.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "meta/meta_store.h"
#include "platform/store/key_value_store.h"
#include "refusing_store.h"
#include "scripted_http.h"

namespace pellora::online {
namespace {

using nlohmann::json;
using testing::ScriptedHttp;

constexpr const char* kBase = "https://play.example";

RandomBytes zeroBytes() {
  return [](std::span<std::byte> out) {
    for (std::byte& b : out)
      b = std::byte{7};
    return true;
  };
}

struct SyncRig {
  SyncRig() : keys(store, zeroBytes()), meta(store, "pellora") {
    client = std::make_unique<SyncClient>(
        keys, http, kBase, "pellora",
        SyncHooks{[this] { return &meta; },
                  [this](std::string_view id) { return catalogue.contains(std::string(id)); },
                  [this](std::string_view slot, std::string_view item) {
                    applied.emplace_back(std::string(slot) + "=" + std::string(item));
                  },
                  [this] { ++rebuilt; }});
  }

  // Starts a sync and keeps its outcome.
  void start(SyncOptions options = {}) {
    outcome.reset();
    client->sync(std::move(options), [this](SyncOutcome o) { outcome = o; });
  }
  json lastBody() const { return json::parse(http.sent.back().body); }

  MemoryStore store;
  PlayerKeys keys;
  meta::MetaStore meta;
  ScriptedHttp http;
  std::set<std::string> catalogue{"winter-board", "spring-sparkle", "candy-board"};
  std::vector<std::string> applied;
  int rebuilt = 0;
  std::unique_ptr<SyncClient> client;
  std::optional<SyncOutcome> outcome;
};

json answer(long long gems, json inv = json::array()) {
  return {{"gems", gems}, {"inv", std::move(inv)}};
}

TEST(SyncClient, SendsTheRecordUnderThisInstallationsKey) {
  SyncRig rig;
  rig.keys.setKeyOn();
  rig.meta.give(meta::Reward::ofGems(25));
  rig.meta.give(meta::Reward::ofItem("winter-board"));
  rig.meta.addPoints("winter-2026", 12);
  rig.start();

  ASSERT_EQ(rig.http.sent.size(), 1u);
  const net::HttpRequest& sent = rig.http.sent[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://play.example/api/sync");
  EXPECT_EQ(
      sent.headers,
      (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
  EXPECT_FALSE(sent.keepAlive);
  const json body = rig.lastBody();
  // The parsed body sorts its fields; their order is checked on the text.
  EXPECT_LT(sent.body.find("\"game\""), sent.body.find("\"delta\""));
  EXPECT_LT(sent.body.find("\"delta\""), sent.body.find("\"seq\""));
  EXPECT_LT(sent.body.find("\"seq\""), sent.body.find("\"inv\""));
  EXPECT_LT(sent.body.find("\"inv\""), sent.body.find("\"seasons\""));
  EXPECT_LT(sent.body.find("\"seasons\""), sent.body.find("\"daily\""));
  EXPECT_LT(sent.body.find("\"daily\""), sent.body.find("\"join\""));
  EXPECT_LT(sent.body.find("\"join\""), sent.body.find("\"player\""));
  EXPECT_LT(sent.body.find("\"player\""), sent.body.find("\"device\""));
  EXPECT_EQ(body["game"], "pellora");
  EXPECT_EQ(body["delta"], 25);
  EXPECT_EQ(body["seq"], 1);
  EXPECT_EQ(body["inv"], json::array({"winter-board"}));
  EXPECT_EQ(body["seasons"]["winter-2026"]["pts"], 12);
  EXPECT_EQ(body["daily"], json({{"last", ""}, {"step", 0}, {"total", 0}}));
  EXPECT_EQ(body["join"], false);
  EXPECT_EQ(body["player"], rig.keys.getPlayerKey());
  EXPECT_EQ(body["device"], rig.keys.getDeviceId());
  EXPECT_EQ(body["device"].get<std::string>().size(), 12u);
  EXPECT_TRUE(rig.client->syncing());
}

// The service refuses a whole body for one value out of its range; a record damaged on disk
// (or by an older game) is sent as the service takes it, so it syncs, and loses nothing.
TEST(SyncClient, ADamagedRecordIsSentWithinTheServicesRangesAndKeepsWhatWasHeldBack) {
  SyncRig rig;
  rig.keys.setKeyOn();
  meta::MetaRecord& r = rig.meta.s();
  r.gems = 3'000'000'000;
  r.pend = 3'000'000'000;
  r.seq = -4;
  r.daily = {"soon", -9, -3, {}};
  meta::SeasonProgress& winter = r.seasons["winter-2026"];
  winter.pts = 5'000'000'000;
  winter.free = {2, 2, -1, 1LL << 40, 3};
  for (long long i = 0; i < 80; ++i)
    winter.prem.push_back(i);
  for (int i = 0; i < 300; ++i)
    r.seasons["old-" + std::to_string(1000 + i)].pts = 1;
  for (int i = 0; i < 2100; ++i)
    r.inv.push_back("item-" + std::to_string(i));
  const meta::MetaRecord before = r;

  rig.start();
  const json body = rig.lastBody();
  EXPECT_EQ(body["delta"], 1'000'000'000);
  EXPECT_EQ(body["seq"], 1);
  EXPECT_EQ(body["daily"], json({{"last", ""}, {"step", 5}, {"total", 0}}));  // -9 mod 7
  EXPECT_EQ(body["seasons"].size(), 256u);
  const json& sent = body["seasons"]["winter-2026"];
  EXPECT_EQ(sent["pts"], 1'000'000'000);
  EXPECT_EQ(sent["free"], json({2, -1, 3}));
  EXPECT_EQ(sent["prem"].size(), 64u);
  EXPECT_EQ(sent["prem"][63], 63);
  EXPECT_EQ(body["inv"].size(), 2048u);
  EXPECT_EQ(rig.meta.s(), before) << "the record itself is not changed by sending";

  rig.http.answer(200, answer(1'000'000'000).dump());
  ASSERT_EQ(rig.outcome, SyncOutcome::ok);
  EXPECT_EQ(rig.meta.s().pend, 2'000'000'000) << "what was held back goes next time";
  EXPECT_EQ(rig.meta.s().gems, 3'000'000'000);
  EXPECT_EQ(rig.meta.s().seq, 1);
  EXPECT_EQ(rig.meta.s().seasons.at("winter-2026").pts, 5'000'000'000);

  rig.start();
  EXPECT_EQ(rig.lastBody()["delta"], 1'000'000'000);
  EXPECT_EQ(rig.lastBody()["seq"], 2);
}

TEST(SyncClient, TheSyncNumberStaysWithinTheServicesRange) {
  const struct {
    long long stored;
    long long sent;
  } cases[] = {
      {0, 1},
      {41, 42},
      {-7, 1},
      {9'007'199'254'740'990, 9'007'199'254'740'991},
      {9'007'199'254'740'991, 9'007'199'254'740'991},
      {std::numeric_limits<long long>::max(), 9'007'199'254'740'991},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SyncRig rig;
    rig.keys.setKeyOn();
    rig.meta.s().synced = true;
    rig.meta.s().seq = c.stored;
    rig.start();
    EXPECT_EQ(rig.lastBody()["seq"], c.sent);
  }
}

// The worked examples of the wallet arithmetic.
TEST(SyncClient, WalletArithmetic) {
  SyncRig rig;
  rig.keys.setKeyOn();
  // A fresh record that gained 25: delta 25, seq 1; an answer of 25 leaves 25 and pend 0.
  rig.meta.give(meta::Reward::ofGems(25));
  rig.start();
  EXPECT_EQ(rig.lastBody()["delta"], 25);
  EXPECT_EQ(rig.lastBody()["seq"], 1);
  rig.http.answer(200, answer(25).dump());
  EXPECT_EQ(rig.outcome, SyncOutcome::ok);
  EXPECT_EQ(rig.meta.s().gems, 25);
  EXPECT_EQ(rig.meta.s().pend, 0);
  EXPECT_TRUE(rig.meta.s().synced);
  EXPECT_EQ(rig.meta.s().seq, 1);

  // Gained 10 and spent 4: delta 6. Two more gained while the request is out stay pending.
  rig.meta.give(meta::Reward::ofGems(10));
  ASSERT_TRUE(rig.meta.spend(4));
  rig.start();
  EXPECT_EQ(rig.lastBody()["delta"], 6);
  EXPECT_EQ(rig.lastBody()["seq"], 2);
  rig.meta.give(meta::Reward::ofGems(2));
  rig.http.answer(200, answer(131).dump());  // another device added 100 meanwhile
  EXPECT_EQ(rig.meta.s().pend, 2);
  EXPECT_EQ(rig.meta.s().gems, 133);
  EXPECT_EQ(rig.meta.s().seq, 2);

  // An answer of 3 with pend −10 after the merge leaves 0, not −7.
  ASSERT_TRUE(rig.meta.spend(12));
  rig.start();
  EXPECT_EQ(rig.lastBody()["delta"], -10);
  rig.meta.s().pend -= 10;  // ten more spent elsewhere in the record while out
  rig.http.answer(200, answer(3).dump());
  EXPECT_EQ(rig.meta.s().pend, -10);
  EXPECT_EQ(rig.meta.s().gems, 0);

  // What the merge wrote is in the store, not only in memory.
  EXPECT_EQ(meta::readMetaRecord(*rig.store.get("brenvo.bm.pellora")), rig.meta.s());
}

TEST(SyncClient, MergesItemsSeasonsAndTheDailyGift) {
  SyncRig rig;
  rig.keys.setKeyOn();
  meta::MetaRecord& r = rig.meta.s();
  r.inv = {"candy-board"};
  r.eq = {{"board", "winter-board"}, {"sparkle", "candy-board"}, {"fx", "winter-board"}};
  r.seasons["winter-2026"].pts = 80;
  r.seasons["winter-2026"].free = {0, 2};
  r.seasons["spring-2027"].pts = 5;
  r.daily = {"2026-12-14", 3, 10, {}};
  rig.start();
  const json reply = {
      {"gems", 40},
      {"inv", {"winter-board", "not-in-this-game", "candy-board", 7, "spring-sparkle"}},
      {"seasons",
       {{"winter-2026", {{"pts", 50}, {"free", {2, 1, 3}}, {"prem", {0}}}},
        {"summer-2027", {{"pts", 9}}},
        {"spring-2027", "not an object"}}},
      {"daily", {{"last", "2026-12-14"}, {"step", 6}, {"total", 99}}},
      {"extra", "ignored"}};
  rig.http.answer(200, reply.dump());
  ASSERT_EQ(rig.outcome, SyncOutcome::ok);
  EXPECT_EQ(r.inv, (std::vector<std::string>{"candy-board", "winter-board", "spring-sparkle"}));
  EXPECT_EQ(r.seasons["winter-2026"].pts, 80);  // the maximum, not the sum
  EXPECT_EQ(r.seasons["winter-2026"].free, (std::vector<long long>{0, 2, 1, 3}));
  EXPECT_EQ(r.seasons["winter-2026"].prem, (std::vector<long long>{0}));
  EXPECT_EQ(r.seasons["summer-2027"].pts, 9);
  EXPECT_EQ(r.seasons["spring-2027"].pts, 5);
  // The same day as the local one leaves the local gift alone, whatever its step.
  EXPECT_EQ(r.daily.step, 3);
  EXPECT_EQ(r.daily.total, 10);
  // The board look now owned is put into force; the effect slot never is.
  EXPECT_EQ(rig.applied, (std::vector<std::string>{"board=winter-board", "sparkle=candy-board"}));
  EXPECT_EQ(rig.rebuilt, 1);

  // A later day replaces the gift; missing numbers count as 0.
  rig.start();
  rig.http.answer(
      200,
      json({{"gems", 40}, {"inv", json::array()}, {"daily", {{"last", "2026-12-15"}}}}).dump());
  EXPECT_EQ(r.daily.last, "2026-12-15");
  EXPECT_EQ(r.daily.step, 0);
  EXPECT_EQ(r.daily.total, 0);
  // An earlier day or an empty one changes nothing.
  for (const char* day : {"2026-12-01", ""}) {
    rig.start();
    rig.http.answer(
        200, json({{"gems", 40}, {"inv", json::array()}, {"daily", {{"last", day}, {"step", 5}}}})
                 .dump());
    EXPECT_EQ(r.daily.last, "2026-12-15") << day;
    EXPECT_EQ(r.daily.step, 0) << day;
  }
}

// Answers that are not a success body leave the record exactly as it was.
TEST(SyncClient, FailuresLeaveTheRecordUnchanged) {
  struct Case {
    long status;
    std::string body;
    SyncOutcome outcome;
  };
  const Case cases[] = {
      {404, "", SyncOutcome::unknown},
      {404, answer(999).dump(), SyncOutcome::unknown},
      {0, "", SyncOutcome::offline},  // no answer at all
      {500, answer(999).dump(), SyncOutcome::offline},
      {302, answer(999).dump(), SyncOutcome::offline},
      {400, R"({"error":"bad"})", SyncOutcome::offline},
      {200, "", SyncOutcome::offline},
      {200, "not json", SyncOutcome::offline},
      {200, "[1,2]", SyncOutcome::offline},
      {200, R"({"gems":"999","inv":[]})", SyncOutcome::offline},  // gems not a number
      {200, R"({"gems":null,"inv":[]})", SyncOutcome::offline},
      {200, R"({"inv":[]})", SyncOutcome::offline},
      {200, R"({"gems":9,"inv":{"a":1}})", SyncOutcome::offline},  // inv not a list
      {200, R"({"gems":9,"inv":"winter-board"})", SyncOutcome::offline},
      {200, R"({"gems":9})", SyncOutcome::offline},
      {200, std::string(100000, '[') + std::string(100000, ']'), SyncOutcome::offline},
  };
  for (const Case& c : cases) {
    SyncRig rig;
    rig.keys.setKeyOn();
    rig.meta.give(meta::Reward::ofGems(25));
    const meta::MetaRecord before = rig.meta.s();
    const std::optional<std::string> stored = rig.store.get("brenvo.bm.pellora");
    const std::string key = rig.keys.getPlayerKey();
    rig.start({.join = "bk_zzzzzzzzzzzzzzzzzzzz"});
    rig.http.answer(c.status, c.body);
    EXPECT_EQ(rig.outcome, c.outcome) << c.status << " " << c.body.substr(0, 40);
    EXPECT_EQ(rig.meta.s(), before) << c.body.substr(0, 40);
    EXPECT_EQ(rig.store.get("brenvo.bm.pellora"), stored);
    EXPECT_EQ(rig.keys.getPlayerKey(), key);  // a failed take-over adopts nothing
    EXPECT_FALSE(rig.client->syncing());
    EXPECT_TRUE(rig.applied.empty());
    EXPECT_EQ(rig.rebuilt, 0);
  }
}

TEST(SyncClient, SendsNothingWhenItMayNot) {
  // Key off: no sync, but a take-over still goes out.
  SyncRig off;
  off.start();
  EXPECT_EQ(off.outcome, SyncOutcome::offline);
  off.start({.join = std::nullopt, .keepalive = true});
  EXPECT_EQ(off.outcome, SyncOutcome::offline);
  EXPECT_TRUE(off.http.sent.empty());
  EXPECT_EQ(off.store.get(kPlayerStoreKey), std::nullopt);  // no key made for nothing

  // A second trigger while one is out sends nothing and reports offline; the first one still
  // ends normally and the next trigger goes out again.
  SyncRig busy;
  busy.keys.setKeyOn();
  std::vector<SyncOutcome> outcomes;
  busy.client->sync({}, [&](SyncOutcome o) { outcomes.push_back(o); });
  busy.client->sync({}, [&](SyncOutcome o) { outcomes.push_back(o); });
  busy.client->sync({.join = "bk_zzzzzzzzzzzzzzzzzzzz"},
                    [&](SyncOutcome o) { outcomes.push_back(o); });
  EXPECT_EQ(busy.http.sent.size(), 1u);
  EXPECT_EQ(outcomes, (std::vector<SyncOutcome>{SyncOutcome::offline, SyncOutcome::offline}));
  busy.http.answer(200, answer(0).dump());
  EXPECT_EQ(outcomes.back(), SyncOutcome::ok);
  busy.start();
  EXPECT_EQ(busy.http.sent.size(), 2u);

  // No store that can keep a key: offline, nothing sent.
  testing::RefusingStore refusing;
  MemoryStore metaStore;
  meta::MetaStore store(metaStore, "pellora");
  PlayerKeys keys(refusing, zeroBytes());
  ScriptedHttp http;
  SyncClient client(keys, http, kBase, "pellora", {[&] { return &store; }, {}, {}, {}});
  std::optional<SyncOutcome> got;
  client.sync({.join = "bk_zzzzzzzzzzzzzzzzzzzz"}, [&](SyncOutcome o) { got = o; });
  EXPECT_EQ(got, SyncOutcome::offline);
  EXPECT_FALSE(client.syncing());
  EXPECT_TRUE(http.sent.empty());

  // No meta store yet.
  SyncClient early(keys, http, kBase, "pellora", {[] { return nullptr; }, {}, {}, {}});
  got.reset();
  early.sync({.join = "bk_zzzzzzzzzzzzzzzzzzzz"}, [&](SyncOutcome o) { got = o; });
  EXPECT_EQ(got, SyncOutcome::offline);
  EXPECT_TRUE(http.sent.empty());
}

TEST(SyncClient, TakeOverSendsTheWholeWalletAndAdoptsTheKey) {
  SyncRig rig;
  rig.keys.setKeyOn();
  rig.meta.give(meta::Reward::ofGems(30));
  rig.start();
  rig.http.answer(200, answer(30).dump());
  rig.meta.give(meta::Reward::ofGems(5));  // 35 here, 30 of them already under the old key
  ASSERT_EQ(rig.meta.s().seq, 1);

  const std::string typed = "bk_zzzzzzzzzzzzzzzzzzzz";
  rig.start({.join = typed});
  const json body = rig.lastBody();
  EXPECT_EQ(body["delta"], 35);
  EXPECT_EQ(body["seq"], 1);
  EXPECT_EQ(body["join"], true);
  EXPECT_EQ(body["player"], typed);
  rig.http.answer(200, answer(135).dump());  // the typed key held 100
  EXPECT_EQ(rig.outcome, SyncOutcome::ok);
  EXPECT_EQ(rig.keys.getPlayerKey(), typed);
  EXPECT_TRUE(rig.keys.isKeyOn());
  // pend: 5 − 35 = −30, the gems already counted under the old key; the wallet shows 105.
  EXPECT_EQ(rig.meta.s().pend, -30);
  EXPECT_EQ(rig.meta.s().gems, 105);
  EXPECT_EQ(rig.meta.s().seq, 1);
  // The next sync takes those 30 back off the typed key's wallet.
  rig.start();
  EXPECT_EQ(rig.lastBody()["delta"], -30);
  EXPECT_EQ(rig.lastBody()["seq"], 2);
}

TEST(SyncClient, DirtyUntilTheFirstSyncAndAfterEachChange) {
  SyncRig rig;
  rig.keys.setKeyOn();
  EXPECT_TRUE(rig.client->dirty());
  EXPECT_EQ(rig.client->sig(), "0|0|{}|");
  rig.start();
  EXPECT_TRUE(rig.client->dirty());  // still out
  rig.http.answer(200, answer(0).dump());
  EXPECT_FALSE(rig.client->dirty());

  struct Change {
    const char* what;
    std::function<void(meta::MetaStore&)> change;
  };
  const Change changes[] = {
      {"gems", [](meta::MetaStore& m) { m.give(meta::Reward::ofGems(1)); }},
      {"item", [](meta::MetaStore& m) { m.give(meta::Reward::ofItem("winter-board")); }},
      {"points", [](meta::MetaStore& m) { m.addPoints("winter-2026", 3); }},
      {"tier", [](meta::MetaStore& m) { m.season("winter-2026").free.push_back(0); }},
      {"daily", [](meta::MetaStore& m) { m.s().daily.last = "2026-12-15"; }},
  };
  for (const Change& c : changes) {
    c.change(rig.meta);
    EXPECT_TRUE(rig.client->dirty()) << c.what;
    rig.start();
    rig.http.answer(200, answer(rig.meta.s().gems).dump());
    EXPECT_FALSE(rig.client->dirty()) << c.what;
  }
  rig.meta.s().eq["board"] = "winter-board";  // what is worn is not part of the signature
  EXPECT_FALSE(rig.client->dirty());
  rig.meta.give(meta::Reward::ofGems(4));
  EXPECT_EQ(rig.client->sig().substr(0, 2), "4|");
}

TEST(SyncClient, AnswerAfterTheClientIsGoneIsDropped) {
  SyncRig rig;
  rig.keys.setKeyOn();
  rig.meta.give(meta::Reward::ofGems(5));
  rig.start();
  const meta::MetaRecord before = rig.meta.s();
  rig.client.reset();
  rig.http.answer(200, answer(500).dump());
  EXPECT_EQ(rig.meta.s(), before);
  EXPECT_FALSE(rig.outcome.has_value());
}

TEST(ReadSyncAnswer, TakesWhatItCanOfEachPart) {
  const auto read = readSyncAnswer(
      R"({"gems":12.9,"inv":["a-b",1,null,"c-d"],"seasons":{"w-1":{"pts":"9","free":[1,"2",2.5],)"
      R"("prem":"x"},"w-2":[]},"daily":{"last":5,"step":"3","total":4}})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->gems, 12);
  EXPECT_EQ(read->inv, (std::vector<std::string>{"a-b", "c-d"}));
  ASSERT_EQ(read->seasons.size(), 1u);
  EXPECT_EQ(read->seasons.at("w-1").pts, std::nullopt);
  EXPECT_EQ(read->seasons.at("w-1").free, (std::vector<long long>{1, 2}));
  EXPECT_TRUE(read->seasons.at("w-1").prem.empty());
  ASSERT_TRUE(read->daily);
  EXPECT_EQ(read->daily->last, "");
  EXPECT_EQ(read->daily->step, 0);
  EXPECT_EQ(read->daily->total, 4);

  // Numbers far out of range are held at the ends instead of overflowing.
  const auto huge = readSyncAnswer(R"({"gems":1e300,"inv":[]})");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->gems, std::numeric_limits<long long>::max());
  EXPECT_FALSE(readSyncAnswer(R"({"gems":NaN,"inv":[]})"));
}

}  // namespace
}  // namespace pellora::online
