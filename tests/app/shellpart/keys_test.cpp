// The game played by keys through the whole boot, headless: the keys go through the layers
// (the head-up display and the cards take Tab and Enter for their buttons) to the game shell.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/headless_game.h"
#include "app/parts/game_parts.h"
#include "config/game_config.h"
#include "game/progress/progression.h"
#include "meta/hub/hub_actions.h"
#include "meta/meta_record.h"
#include "platform/audio/offline_output.h"
#include "shell_probe.h"
#include "support/shortest_solution.h"

namespace pellora::app {
namespace {

using testing::cardText;
using testing::hud;
using testing::press;
using testing::ringOn;

SaveRecord saved(HeadlessGame& game) {
  return SaveRecord::load(game.store().get(saveKey(resolveLook("sort"))), boosters());
}

// Tab until the ring of `layer` stands on a button with `action`; false after a round.
bool tabTo(HeadlessGame& game, const ui::Layer* (*layer)(HeadlessGame&), std::string_view action) {
  for (int i = 0; i < 20 && ringOn(layer(game)) != action; ++i)
    press(game, "Tab");
  return ringOn(layer(game)) == action;
}

TEST(KeysPlay, ALevelFromTheMapToItsWinByKeysAlone) {
  MemoryStore store;
  HeadlessGame game(testing::quiet(store));
  game.advance(2500);  // the splash is gone
  ASSERT_TRUE(tabTo(game, hud, "play")) << "Tab reaches \"Play level 1\"";
  press(game, "Enter", false, false, 500);
  ASSERT_NE(cardText(game).find("Level 1"), std::string::npos);
  EXPECT_EQ(ringOn(hud(game)), "") << "the keys are the card's now";
  press(game, "Enter", false, false, 500);  // the card's main button: "Play"
  ASSERT_EQ(game.boot().state().mode, Mode::play);

  const Level level = levelFor(1, resolveLook("sort"));
  for (const auto& [source, target] : pellora::testing::shortestSolution(level.tubes)) {
    press(game, std::to_string(source + 1));
    press(game, std::to_string(target + 1), false, false, 800);  // the pour takes 0.75 s
  }
  game.advance(3000);  // the win's words and bonus, then the results
  EXPECT_NE(cardText(game).find("Level 1 complete!"), std::string::npos) << cardText(game);
  EXPECT_EQ(saved(game).top, 2);

  press(game, " ", false, false, 500);  // "Next level"
  EXPECT_NE(cardText(game).find("Level 2"), std::string::npos);
  EXPECT_EQ(game.boot().state().mode, Mode::map);
  press(game, "Escape", false, false, 500);  // "Back to map"
  EXPECT_EQ(cardText(game), "");
}

TEST(KeysPlay, TabAndShiftTabMoveTheRingOverTheHudAndEnterPressesIt) {
  MemoryStore store;
  HeadlessGame game(testing::quiet(store));
  game.advance(2500);
  EXPECT_EQ(ringOn(hud(game)), "");
  press(game, "Tab");
  const std::string first = ringOn(hud(game));
  EXPECT_NE(first, "");
  press(game, "Tab");
  EXPECT_NE(ringOn(hud(game)), first);
  press(game, "Tab", false, true);
  EXPECT_EQ(ringOn(hud(game)), first);

  ASSERT_TRUE(tabTo(game, hud, "settings"));
  press(game, "Enter", false, false, 500);
  ASSERT_NE(cardText(game).find("Settings"), std::string::npos);
  // On the card the ring goes over the card's own buttons, and Enter presses the one it is on.
  ASSERT_TRUE(tabTo(game, testing::card, "how"));
  press(game, "Enter", false, false, 500);
  EXPECT_NE(cardText(game).find("How to play"), std::string::npos);
  EXPECT_NE(cardText(game).find("Ctrl+Z"), std::string::npos) << "the line about the keys";
  press(game, "Escape", false, false, 500);
  EXPECT_EQ(cardText(game), "");

  // A click takes the ring away.
  press(game, "Tab");
  ASSERT_NE(ringOn(hud(game)), "");
  testing::click(game, 60, 400);
  EXPECT_EQ(ringOn(hud(game)), "");
}

TEST(KeysPlay, DuringPlayEscapePausesAndTheBoosterKeysSpend) {
  MemoryStore store;
  HeadlessGame game(testing::quiet(store));
  game.advance(2500);
  testing::click(game, 485, 758);  // "Play level 1"
  testing::click(game, 550, 489);  // "Play"
  ASSERT_EQ(game.boot().state().mode, Mode::play);
  press(game, "t", true);
  EXPECT_EQ(saved(game).boosterCount("tube"), 1);
  press(game, "+");
  EXPECT_EQ(saved(game).boosterCount("tube"), 0);
  press(game, "Escape", false, false, 500);
  EXPECT_NE(cardText(game).find("Paused"), std::string::npos);
  ASSERT_TRUE(tabTo(game, testing::card, "map"));  // "Back to map"
  press(game, "Enter", false, false, 500);
  EXPECT_EQ(game.boot().state().mode, Mode::map);
  EXPECT_EQ(cardText(game), "");
}

// The daily gift opens by itself for a new player; Escape closes it as its "×" does and
// Enter presses its main button, "Claim today's gift". A held key acts once.
TEST(KeysPlay, TheHubsPanelsAnswerEscapeAndEnter) {
  MemoryStore store;
  store.set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})");  // no particles; the gift is ready
  HeadlessGame::Options options;
  options.store = &store;
  HeadlessGame game(std::move(options));
  game.advance(2500);
  const auto hubPanel = [&game] { return testing::panel(game, stacking::kHubPanel); };
  ASSERT_NE(hubPanel(), nullptr) << "the daily gift opened by itself";
  EXPECT_NE(ui::allText(*hubPanel()->root()).find("Claim today's gift"), std::string::npos);

  press(game, "Escape", false, false, 500);
  EXPECT_EQ(hubPanel(), nullptr);
  EXPECT_EQ(cardText(game), "") << "the key went no further";
  EXPECT_EQ(meta::readMetaRecord(*store.get("brenvo.bm.pellora")).gems, 0);

  const std::string daily = meta::actions::act(meta::actions::kDaily).name;
  ASSERT_TRUE(testing::clickAction(game, hud(game), daily));
  ASSERT_NE(hubPanel(), nullptr);
  press(game, "Enter", false, false, 500);
  game.input(KeyDown{"Enter", true, false, false});  // held: no second press
  EXPECT_EQ(meta::readMetaRecord(*store.get("brenvo.bm.pellora")).gems, 10);
  ASSERT_NE(hubPanel(), nullptr);
  EXPECT_NE(ui::allText(*hubPanel()->root()).find("Claimed today. Come back tomorrow!"),
            std::string::npos);
  press(game, "Enter", false, false, 500);  // no main button now: nothing happens
  EXPECT_EQ(meta::readMetaRecord(*store.get("brenvo.bm.pellora")).gems, 10);
  press(game, "Escape", false, false, 500);
  EXPECT_EQ(hubPanel(), nullptr);
}

// The sound opens at the first key press as at the first click. Without a device, a burst of
// presses of every kind (keys, clicks on the map and on buttons, each unlocking the sound once
// or twice) tries to open one only once: the sound's clock stands still here, so every press
// falls within the wait after the failed try.
TEST(KeysPlay, KeysUnlockTheSoundAndABurstWithoutADeviceTriesOnce) {
  NoUpdates updates;
  NoAddressOpener opener;
  ManualClock soundClock;
  for (const bool device : {true, false}) {
    SCOPED_TRACE(device ? "with a device" : "without a device");
    int opens = 0;
    MemoryStore store;
    HeadlessGame::Options options = testing::quiet(store);
    PartsEnv env{updates, opener};
    env.audio = [&opens, device](AudioRenderer& r, int rate) -> std::unique_ptr<AudioOutput> {
      ++opens;
      if (!device) return nullptr;
      return std::make_unique<OfflineOutput>(r, rate);
    };
    env.soundClock = &soundClock;
    options.parts = gameParts(std::move(env));
    HeadlessGame game(std::move(options));
    game.advance(2500);
    EXPECT_EQ(opens, 0) << "silent until the player does something";
    press(game, "Tab");
    EXPECT_EQ(opens, 1) << "the first key press opens the sound";
    for (int i = 0; i < 10; ++i) {
      press(game, "Tab", false, false, 50);
      testing::click(game, 60, 400, 50);       // the map
      press(game, "Enter", false, false, 50);  // a button, by key
      press(game, "Escape", false, false, 50);
    }
    EXPECT_EQ(opens, 1);
  }
}

}  // namespace
}  // namespace pellora::app
