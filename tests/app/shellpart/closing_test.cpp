// Closing the game at any moment: with the map's tune playing, with a card up, in the middle
// of a pour, and by choosing another look. The sound engine, the tune's timers and the board
// must go in an order that never reaches what is already gone (the sanitizer builds run these
// and see any use after free), and the engine goes with its own run of the boot.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/headless_game.h"
#include "app/parts/game_parts.h"
#include "board/tube_layout.h"
#include "game/shell/game_shell.h"

namespace pellora::app {
namespace {

// What became of the outputs the game opened.
struct Outputs {
  int opened = 0;
  int closed = 0;
  std::vector<int> closedInRun;  // the boot's run count when each one closed
  HeadlessGame* game = nullptr;
};

// An output without a device that tells when it closes; its clock is the game's clock.
class WatchedOutput final : public AudioOutput {
 public:
  explicit WatchedOutput(Outputs& outputs) : outputs_(outputs) { ++outputs_.opened; }
  ~WatchedOutput() override {
    ++outputs_.closed;
    outputs_.closedInRun.push_back(outputs_.game ? outputs_.game->boot().runCount() : -1);
  }
  [[nodiscard]] double currentTime() const override {
    return outputs_.game ? static_cast<double>(outputs_.game->clock().now()) / 1000.0 : 0.0;
  }
  [[nodiscard]] int sampleRate() const override { return 48000; }
  [[nodiscard]] bool suspended() const override { return suspended_; }
  void resume() override { suspended_ = false; }

 private:
  Outputs& outputs_;
  bool suspended_ = true;
};

struct Closing : ::testing::Test {
  NoUpdates updates;
  NoAddressOpener opener;
  Outputs outputs;
  MemoryStore store;
  std::unique_ptr<HeadlessGame> game;

  void SetUp() override {
    // The meta layer's debug switch: the daily gift does not open over the map by itself.
    static_cast<void>(store.set("brenvo.debug", "0"));
    HeadlessGame::Options options;
    options.store = &store;
    options.parts = gameParts({updates, opener, [this](AudioRenderer&, int) {
                                 return std::make_unique<WatchedOutput>(outputs);
                               }});
    game = std::make_unique<HeadlessGame>(std::move(options));
    outputs.game = game.get();
    game->advance(2500);  // the splash is gone
  }

  void click(double x, double y, Millis after = 400) {
    game->input(PointerDown{x, y, 0});
    game->input(PointerUp{x, y, 0});
    game->advance(after);
  }
  void openLevelCard() { click(485, 758); }  // "Play level 1" in the map HUD
  void startLevel() {
    openLevelCard();
    click(550, 489);  // "Play" on the card
  }
  // Taps the middle of tube `index` of the running level.
  void tapTube(int index, Millis after) {
    const BoardFrame frame{1100, 800, kTopBand, kBottomBand};
    const TubeLayout places = placeTubes(6, false, frame);  // Water's level 1: six tubes
    const gfx::Point at = places.pos[static_cast<std::size_t>(index)];
    click(at.x, at.y - places.th / 2, after);
  }
};

TEST_F(Closing, InEveryModeWithTheTunePlaying) {
  struct Case {
    std::string name;
    std::function<void(Closing&)> reach;
    Mode mode;
  };
  const std::vector<Case> cases = {
      {"map with music", [](Closing& c) { c.click(60, 400); }, Mode::map},
      {"level card open", [](Closing& c) { c.openLevelCard(); }, Mode::map},
      {"playing", [](Closing& c) { c.startLevel(); }, Mode::play},
      {"mid-pour",
       [](Closing& c) {
         c.startLevel();
         c.tapTube(0, 100);
         c.tapTube(4, 200);  // the pour takes 750 ms
       },
       Mode::play},
      {"pause card open",
       [](Closing& c) {
         c.startLevel();
         c.click(40, 36);  // the pause button, first in the top panel
       },
       Mode::play},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.reach(*this);
    EXPECT_EQ(game->boot().state().mode, c.mode);
    ASSERT_EQ(outputs.opened, 1) << "the first press opens the sound output";
    EXPECT_EQ(outputs.closed, 0);
    game.reset();
    EXPECT_EQ(outputs.closed, 1);
    outputs = {};
  }
}

// Another look restarts the boot: the old run's engine goes with the old run, before the
// new run makes its own, never later.
TEST_F(Closing, ChoosingAnotherLookEndsTheOldEngineWithItsRun) {
  click(60, 400);
  ASSERT_EQ(outputs.opened, 1);
  ASSERT_EQ(game->boot().runCount(), 1);
  game->start();
  EXPECT_EQ(outputs.closedInRun, std::vector<int>{1});
  click(60, 400);
  EXPECT_EQ(outputs.opened, 2);
  game.reset();
  EXPECT_EQ(outputs.closedInRun, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace pellora::app
