// The "My key" actions and the hub's hand-over, against a scripted network and virtual time.
#include "online/key_actions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "meta/meta_store.h"
#include "online/online_services.h"
#include "platform/store/key_value_store.h"
#include "platform/time/clock.h"
#include "scripted_http.h"

namespace pellora::online {
namespace {

using nlohmann::json;
using testing::ScriptedHttp;

// One key in two forms: dropping "bk_", upper-casing the rest and grouping it in fives gives the
// display form, so a test can type one and expect the other in the store or the request.
const std::string kOtherKey = "bk_k7mnpqrstvwxyz012345";
const std::string kOtherDisplay = "BRV-K7MNP-QRSTV-WXYZ0-12345";

// The hub as the online services see it: a store, the toasts shown, the shop's state.
struct HubRig {
  // Members are built in declaration order, so `clock` has to stay above `timers` and `store`
  // above `meta`.
  HubRig() : timers(clock), meta(store, "pellora") {}

  // The callbacks keep a pointer to this rig, so it must outlive the services and stay where it
  // is. Each test therefore declares the rig first. `field`, `debug` and `keyTextOnScreen` are
  // read at call time and may change after this call.
  std::unique_ptr<OnlineServices> make() {
    HubLink link;
    link.sync = {[this] { return &meta; }, [](std::string_view) { return true; }, {}, {}};
    link.seasons = {[this]() -> const meta::SeasonsFile& { return file; },
                    [this](meta::SeasonsFile f) { file = std::move(f); }};
    link.keys.toast = [this](std::string_view text) { toasts.emplace_back(text); };
    link.keys.openShop = [this] { ++shopOpened; };
    link.keys.showKeyTab = [this] { keyTab = true; };
    // Decided once, while the link is built: `clipboardWorks` must be set before `make()`. With no
    // value the callback stays empty, which is how a missing clipboard looks to the services.
    if (clipboardWorks)
      link.keys.writeClipboard = [this](std::string_view text) {
        // Recorded before the result is returned, so a refused write still shows which text was
        // offered.
        clipboard = std::string(text);
        return *clipboardWorks;
      };
    // Only a selection that succeeds is counted: with the text off screen, `&&` stops before the
    // increment and the result is false.
    link.keys.selectKeyText = [this] { return keyTextOnScreen && (++selected, true); };
    link.keys.keyFieldText = [this] { return field; };
    link.debugMode = [this] { return debug; };
    link.updateCheck = [this] { ++updateChecks; };
    return std::make_unique<OnlineServices>(
        store, timers, http, OnlineSettings{"https://play.example", "pellora"}, std::move(link));
  }

  ManualClock clock;
  TimerQueue timers;
  MemoryStore store;
  meta::MetaStore meta;
  meta::SeasonsFile file = meta::builtinSeasonsFile();
  ScriptedHttp http;
  std::vector<std::string> toasts;
  int shopOpened = 0;
  bool keyTab = false;
  std::optional<bool> clipboardWorks;  // none: no clipboard at all
  std::string clipboard;
  bool keyTextOnScreen = true;
  int selected = 0;
  std::optional<std::string> field;
  bool debug = false;
  int updateChecks = 0;
};

TEST(KeyActions, MakeKeyTurnsItOnSyncsAndOpensTheShopTwice) {
  HubRig hub;
  auto online = hub.make();
  online->keyActions().makeKey();
  EXPECT_TRUE(online->keys().isKeyOn());
  EXPECT_EQ(hub.shopOpened, 1);
  ASSERT_EQ(hub.http.sent.size(), 1u);
  EXPECT_EQ(json::parse(hub.http.sent[0].body)["player"], *hub.store.get(kPlayerStoreKey));
  hub.http.answer(0);  // whatever the outcome, the shop opens again
  EXPECT_EQ(hub.shopOpened, 2);
  // Status 0 is a request without an answer, and even that shows no toast here.
  EXPECT_TRUE(hub.toasts.empty());
}

TEST(KeyActions, CopyUsesTheClipboardOrSelectsTheKey) {
  struct Case {
    std::optional<bool> clipboard;
    bool onScreen;
    std::vector<std::string> toasts;
    int selected;
  };
  // A refused write and a missing clipboard both fall back to selecting the text. Only when that
  // fails as well does the action end without a toast.
  const Case cases[] = {
      {true, true, {"Key copied. Keep it somewhere safe."}, 0},
      {false, true, {"Key selected: copy it with your device."}, 1},
      {std::nullopt, true, {"Key selected: copy it with your device."}, 1},
      {std::nullopt, false, {}, 0},
  };
  for (const Case& c : cases) {
    HubRig hub;
    hub.clipboardWorks = c.clipboard;
    hub.keyTextOnScreen = c.onScreen;
    auto online = hub.make();
    online->keys().setKeyOn();
    online->keyActions().copyKey();
    EXPECT_EQ(hub.toasts, c.toasts);
    EXPECT_EQ(hub.selected, c.selected);
    // Tests whether a clipboard exists, not whether it works: an optional holding false counts as
    // true here, so the refused write is checked too.
    if (c.clipboard) {
      EXPECT_EQ(hub.clipboard, formatKey(*hub.store.get(kPlayerStoreKey)));
    }
  }
}

TEST(KeyActions, UseKeyByOutcome) {
  struct Case {
    std::optional<std::string> field;
    long status;  // -1: nothing is sent
    std::vector<std::string> toasts;
    bool adopted;
  };
  const std::string checking = "Checking your key…";
  // The typed slips in the third row, o for 0 and l for 1, still have to give `kOtherKey`. Only
  // 404 says the key is unknown; 0 and 503 both read as no connection.
  const Case cases[] = {
      {std::nullopt, -1, {}, false},  // the field is not on screen
      {"BRV-12", -1, {"That does not look like a brenvo key. It starts with BRV-."}, false},
      {"brv k7mnp qrstv wxyzo l2345",
       200,
       {checking, "Welcome back! Your things from that key are here."},
       true},
      {kOtherDisplay, 404, {checking, "That key was not found. Check it and try again."}, false},
      {kOtherDisplay, 0, {checking, "No connection right now. Try again in a moment."}, false},
      {kOtherDisplay, 503, {checking, "No connection right now. Try again in a moment."}, false},
  };
  for (const Case& c : cases) {
    HubRig hub;
    hub.field = c.field;
    auto online = hub.make();
    online->keyActions().useKey();
    if (c.status < 0) {
      EXPECT_TRUE(hub.http.sent.empty());
    } else {
      ASSERT_EQ(hub.http.sent.size(), 1u);
      EXPECT_EQ(json::parse(hub.http.sent[0].body)["player"], kOtherKey);
      EXPECT_EQ(json::parse(hub.http.sent[0].body)["join"], true);
      // Every status gets the same well-formed body, so a row that fails does so because of its
      // status alone.
      hub.http.answer(c.status, json({{"gems", 0}, {"inv", json::array()}}).dump());
    }
    EXPECT_EQ(hub.toasts, c.toasts) << c.status;
    // An empty optional compares unequal to the key, so a rejected row passes whether the store
    // holds no key or another one.
    EXPECT_EQ(hub.store.get(kPlayerStoreKey) == kOtherKey, c.adopted);
    EXPECT_EQ(hub.keyTab, c.adopted);
    EXPECT_EQ(hub.shopOpened, c.adopted ? 1 : 0);
  }

  // This device's own key, key on: nothing is sent.
  HubRig own;
  auto online = own.make();
  // Adopting both stores the key and turns it on, the two conditions this case needs.
  online->keys().adoptKey(kOtherKey);
  own.field = kOtherDisplay;
  online->keyActions().useKey();
  EXPECT_TRUE(own.http.sent.empty());
  EXPECT_EQ(own.toasts, std::vector<std::string>{"That is already this device's key."});

  // While another sync is out: the no-connection toast.
  HubRig busy;
  auto services = busy.make();
  services->keys().setKeyOn();
  // The scripted network ends nothing by itself, so this sync stays out while `useKey` runs.
  services->sync().sync({});
  busy.field = kOtherDisplay;
  services->keyActions().useKey();
  // Still the first sync's request: the take-over was turned away before it reached the network.
  EXPECT_EQ(busy.http.sent.size(), 1u);
  EXPECT_EQ(busy.toasts.back(), "No connection right now. Try again in a moment.");
}

TEST(OnlineServices, HandOverAtHubStart) {
  struct Case {
    bool keyOn;
    bool debug;
    int syncs;         // at 1200 ms
    int refreshes;     // at once
    int updateChecks;  // at 2500 ms
  };
  // The key alone decides the sync, and debug mode alone decides the refresh and the update check,
  // so the four rows cover each pairing.
  const Case cases[] = {
      {true, false, 1, 1, 1},
      {false, false, 0, 1, 1},
      {true, true, 1, 0, 0},
      {false, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    HubRig hub;
    hub.debug = c.debug;
    auto online = hub.make();
    if (c.keyOn) online->keys().setKeyOn();
    online->start();
    // Counts by the end of the address, because refresh and sync requests share one list.
    auto count = [&hub](std::string_view path) {
      int n = 0;
      for (const net::HttpRequest& r : hub.http.sent)
        n += r.url.ends_with(path) ? 1 : 0;
      return n;
    };
    EXPECT_EQ(count("/seasons.json"), c.refreshes);
    // One millisecond short of the sync's 1200, then exactly on it, so a delay that is off either
    // way fails.
    hub.clock.advance(1199);
    hub.timers.runDue();
    EXPECT_EQ(count("/api/sync"), 0);
    hub.clock.advance(1);
    hub.timers.runDue();
    EXPECT_EQ(count("/api/sync"), c.syncs);
    // 1199 + 1 + 1299 makes 2499, again one short of the update check's 2500.
    hub.clock.advance(1299);
    hub.timers.runDue();
    EXPECT_EQ(hub.updateChecks, 0);
    hub.clock.advance(1);
    hub.timers.runDue();
    EXPECT_EQ(hub.updateChecks, c.updateChecks);
  }
}

TEST(OnlineServices, HiddenWindowSyncsOnlyWhatChanged) {
  HubRig hub;
  auto online = hub.make();
  online->windowHidden();  // key off: nothing
  EXPECT_TRUE(hub.http.sent.empty());

  online->keys().setKeyOn();
  online->windowHidden();  // never synced this run: dirty
  ASSERT_EQ(hub.http.sent.size(), 1u);
  EXPECT_TRUE(hub.http.sent[0].keepAlive);
  // The answer has to come before the next call: it ends the sync and leaves the record with
  // nothing new to send. With the request still out, a later sync would be turned away for that
  // reason instead.
  hub.http.answer(200, json({{"gems", 0}, {"inv", json::array()}}).dump());
  online->windowHidden();  // nothing changed since
  EXPECT_EQ(hub.http.sent.size(), 1u);
  // A gift of gems changes the record, which is enough to make the next hiding of the window sync
  // again.
  hub.meta.give(meta::Reward::ofGems(3));
  online->windowHidden();
  EXPECT_EQ(hub.http.sent.size(), 2u);
}

TEST(OnlineServices, GoingAwayCancelsItsTimers) {
  HubRig hub;
  auto online = hub.make();
  online->keys().setKeyOn();
  online->start();
  online.reset();
  // Well past both 1200 and 2500, so a timer that outlived the services would show up as a sync or
  // an update check.
  hub.clock.advance(5000);
  hub.timers.runDue();
  EXPECT_EQ(hub.updateChecks, 0);
  EXPECT_EQ(hub.http.sent.size(), 1u);  // the refresh only
}

}  // namespace
}  // namespace pellora::online
