// The Updater and the hub's hand-over to it, over a scripted update service, in the headless
// game on virtual time.
#include "app/updates/updater.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/headless/headless_game.h"

namespace pellora::app {
namespace {

// Answers as scripted, later (from deliver), as a real service does.
class ScriptedService final : public UpdateService {
 public:
  UpdateCheck check;
  std::string installError;  // empty: the installer "starts"
  int checks = 0;
  std::vector<std::string> installed;  // versions asked for
  // Answers asked for and not yet given, in the order of the questions.
  std::vector<std::function<void()>> waiting;

  void init(const AppContext&) override {}
  void checkForUpdate(std::function<void(UpdateCheck)> done) override {
    ++checks;
    // `check` is read when the answer is given, not when it is asked for.
    waiting.push_back([this, done] { done(check); });
  }
  void installUpdate(const UpdateInfo& offer, std::function<void(std::string)> done) override {
    installed.push_back(offer.version);
    waiting.push_back([this, done] { done(installError); });
  }
  // Gives the answers waiting now and returns how many. The list is swapped out first because an
  // answer can bring a new question: the check's answer leads to installUpdate, which adds to
  // `waiting`. That one is given by the next call, so an offer takes two calls and a third returns
  // 0.
  std::size_t deliver() override {
    std::vector<std::function<void()>> now;
    now.swap(waiting);
    for (auto& f : now)
      f();
    return now.size();
  }
};

UpdateInfo offer(const char* version) {
  return UpdateInfo{"1", "0.3.2", version, "2026-12-01T09:30:00Z", "notes", "{}"};
}

struct UpdaterCase {
  const char* name;
  UpdateCheck check;
  std::string installError;
  const char* status;
  const char* notice;  // empty: none shown
};

// The empty check of the first case has neither offer nor error, which counts as up to date. The
// status must be reported once, and status() must keep the same text.
TEST(Updater, EndsInTheStatusOfWhatHappened) {
  const std::vector<UpdaterCase> cases = {
      {"nothing newer", {}, "", "current", ""},
      {"check failed",
       {std::nullopt, "the release manifest has no entry for windows-x86_64"},
       "",
       "error: the release manifest has no entry for windows-x86_64",
       ""},
      {"installer started",
       {offer("0.3.3"), std::nullopt},
       "",
       "installing",
       "Updating pellora to version 0.3.3\u2026"},
      {"install failed",
       {offer("0.4.0-rc.1"), std::nullopt},
       "the signature does not match the release file",
       "error: the signature does not match the release file",
       "Updating pellora to version 0.4.0-rc.1\u2026"},
  };
  for (const UpdaterCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedService service;
    service.check = c.check;
    service.installError = c.installError;
    Updater updater(service);
    std::vector<std::string> notices, statuses;
    updater.run(
        "pellora", [&](const std::string& text) { notices.push_back(text); },
        [&](const std::string& status) { statuses.push_back(status); });
    EXPECT_EQ(updater.status(), "") << "nothing has ended yet";
    while (service.deliver() > 0) {
    }
    EXPECT_EQ(updater.status(), c.status);
    EXPECT_EQ(statuses, std::vector<std::string>{c.status});
    EXPECT_EQ(notices, *c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    EXPECT_EQ(service.installed.size(), *c.notice ? 1u : 0u) << "installs only what is offered";
  }
}

// The updater dies while its check is still waiting. The service calls back all the same, and that
// call must neither reach the two callbacks nor ask for an install.
TEST(Updater, AnAnswerAfterTheUpdaterIsGoneIsDropped) {
  ScriptedService service;
  service.check = {offer("0.3.3"), std::nullopt};
  int calls = 0;
  {
    Updater updater(service);
    updater.run(
        "pellora", [&](const std::string&) { ++calls; }, [&](const std::string&) { ++calls; });
  }
  service.deliver();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(service.installed.empty());
}

// A hub with its scripted service, set to offer 0.3.3 and then fail the install. The game keeps a
// pointer to `service` and a callback with `this`, so a HubRun must stay where it was built;
// `game` comes last and is destroyed first.
struct HubRun {
  ScriptedService service;
  std::vector<std::string> statuses;
  std::unique_ptr<HeadlessGame> game;

  explicit HubRun(const char* debugKey = nullptr) {
    service.check = {offer("0.3.3"), std::nullopt};
    service.installError = std::string(kInstallUnsupportedText);
    HeadlessGame::Options options;
    // Started by hand below, so that the debug key is in the store before the hub starts.
    options.start = false;
    options.updates = &service;
    options.updateStatus = [this](const std::string& s) { statuses.push_back(s); };
    game = std::make_unique<HeadlessGame>(std::move(options));
    if (debugKey != nullptr) game->store().set(debugKey, "0");  // any value turns it on
    game->start();
  }
  static constexpr const char* kInstallUnsupportedText =
      "installing updates is not supported on this platform";
};

TEST(UpdateCheckHub, ChecksOnce2500MsAfterTheHubStarts) {
  HubRun run;
  // One millisecond short of the delay nothing is asked; the next one brings the check.
  run.game->advance(kUpdateCheckDelayMs - 1);
  EXPECT_EQ(run.service.checks, 0);
  run.game->advance(1);
  EXPECT_EQ(run.service.checks, 1);
  run.game->advance(10);  // the answers come back
  run.game->advance(10);
  EXPECT_EQ(run.statuses, std::vector<std::string>{
                              "error: installing updates is not supported on this platform"});
  run.game->advance(6000);
  EXPECT_EQ(run.service.checks, 1) << "no second check and no retry within a run";
}

TEST(UpdateCheckHub, DebugModeMakesNoCheckAtAll) {
  for (const char* key : {"pellora.debug", "brenvo.bm.debug", ".debug"}) {
    HubRun run(key);
    run.game->advance(20000);
    EXPECT_EQ(run.service.checks, 0) << key;
    EXPECT_TRUE(run.statuses.empty()) << key;
  }
  // The three keys above end in .debug; this one goes on after it, so it does not count and the
  // check is made.
  HubRun notQuite("pellora.debugging");
  notQuite.game->advance(3000);
  EXPECT_EQ(notQuite.service.checks, 1);
}

TEST(UpdateCheckHub, TheNoticeCoversTheGameAndStays) {
  HubRun run;
  run.game->advance(2000);
  // The check is not yet due, so this is the pixel without the notice.
  const gfx::Color before = run.game->render().pixelAt(20, 400);
  run.game->advance(600);  // checked
  run.game->advance(10);   // offered: the notice shows
  run.game->advance(10);   // the install failed
  // The install has ended by now, so the dark pixel 3000 ms later shows that the notice outlasts
  // it.
  ASSERT_EQ(run.statuses.size(), 1u);
  run.game->advance(3000);
  const gfx::Color after = run.game->render().pixelAt(20, 400);
  // #050812 at 85 % over whatever the game showed.
  EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 3 + 40)
      << "the notice darkens the game";
  // 0x12 is 18: with a blue of 200 before, 15.3 + 30 gives about 45. The 3 leaves room for
  // rounding.
  EXPECT_NEAR(after.b, 0.85 * 0x12 + 0.15 * before.b, 3);
}

}  // namespace
}  // namespace pellora::app
