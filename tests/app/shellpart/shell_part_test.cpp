// The game shell inside the real boot, headless on virtual time: how often an idle screen
// asks to be drawn, and that a level starts from the map's buttons.
#include <gtest/gtest.h>

#include "app/headless/headless_game.h"
#include "board/tube_layout.h"
#include "game/shell/game_shell.h"
#include "shell_probe.h"

namespace pellora::app {
namespace {

// The season's particles keep the frames coming while they fall: the player has them off.
void effectsOff(MemoryStore& store) {
  static_cast<void>(store.set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})"));
}

TEST(ShellPart, AnIdleMapDrawsOnlyForTheNodesPulse) {
  MemoryStore store;
  effectsOff(store);
  HeadlessGame::Options options;
  options.store = &store;
  HeadlessGame game(options);
  game.advance(2500);  // the splash is gone
  const int before = game.framesRun();
  game.advance(3000);
  const int frames = game.framesRun() - before;
  // The current node pulses, and the map redraws it when it reaches another of its sizes, no
  // sooner than 66 ms after the last: about 5 frames a second, not one every 16 ms.
  EXPECT_GE(frames, 3 * 4);
  EXPECT_LE(frames, 3 * 6);
  EXPECT_EQ(game.boot().state().mode, Mode::map);
}

TEST(ShellPart, AClickOnPlayLevelAndPlayStartsTheLevel) {
  // The meta layer's debug switch: the daily gift does not open over the map by itself.
  MemoryStore store;
  static_cast<void>(store.set("brenvo.debug", "0"));
  effectsOff(store);
  HeadlessGame::Options options;
  options.store = &store;
  HeadlessGame game(options);
  game.advance(2500);
  // "Play level 1" stands in the bottom row, "Play" on the level card in the middle.
  for (const auto& [x, y] : {std::pair{485.0, 758.0}, std::pair{550.0, 489.0}}) {
    game.input(PointerDown{x, y, 0});
    game.input(PointerUp{x, y, 0});
    game.advance(500);
  }
  EXPECT_EQ(game.boot().state().mode, Mode::play);
  EXPECT_NE(game.boot().state().board, nullptr);
  // While nothing moves on the board, nothing is drawn.
  game.advance(1000);
  const int before = game.framesRun();
  game.advance(2000);
  EXPECT_LE(game.framesRun() - before, 2);
}

// Every press on the board starts a drag on the hidden map as well. Its release must end that
// drag, or the map, shown again after the level, redraws on every frame (about 60 a second)
// instead of for its node's pulse (about 8).
TEST(ShellPart, BackOnTheMapAfterALevelItDrawsOnlyForTheNodesPulse) {
  MemoryStore store;
  HeadlessGame game(testing::quiet(store));
  game.advance(2500);
  testing::click(game, 485, 758);  // "Play level 1"
  testing::click(game, 550, 489);  // "Play" on the level card
  ASSERT_EQ(game.boot().state().mode, Mode::play);
  const TubeLayout places =
      placeTubes(6, false, {1100, 800, kTopBand, kBottomBand});                 // Water's level 1
  testing::click(game, places.pos[0].x, places.pos[0].y - places.th / 2, 100);  // a tube
  testing::click(game, 1000, 400, 100);                                         // beside them
  testing::click(game, 40, 36);                                                 // the pause button
  ASSERT_TRUE(testing::clickAction(game, testing::card(game), "map")) << "Back to map";
  ASSERT_EQ(game.boot().state().mode, Mode::map);
  game.advance(1000);
  const int before = game.framesRun();
  game.advance(10'000);
  const int frames = game.framesRun() - before;
  EXPECT_GE(frames, 10 * 4);
  EXPECT_LE(frames, 10 * 6);
}

}  // namespace
}  // namespace pellora::app
