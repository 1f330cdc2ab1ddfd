// The game shell inside the real boot, headless on virtual time: how often an idle screen
// asks to be drawn, and that a level starts from the map's buttons.
#include <gtest/gtest.h>

#include "app/headless/headless_game.h"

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
  // The current node pulses, and the map redraws it once more than 66 ms have passed: about
  // 15 frames a second, not one every 16 ms.
  EXPECT_GE(frames, 3 * 12);
  EXPECT_LE(frames, 3 * 16);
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

}  // namespace
}  // namespace pellora::app
