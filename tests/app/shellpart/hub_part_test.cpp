// The hub inside the real boot, headless on virtual time: the daily gift opening by itself,
// the menu bar's buttons in the map HUD running the hub's actions (not the game's own of the
// same name), season points reaching the hub, and the panel closing back to the map.
#include <gtest/gtest.h>

#include "app/boot/ports.h"
#include "app/headless/headless_game.h"
#include "app/parts/game_parts.h"
#include "meta/hub/hub.h"
#include "ui/query.h"

namespace pellora::app {
namespace {

struct HubInGame : ::testing::Test {
  NoUpdates updates;
  NoAddressOpener opener;
  MemoryStore store;
  meta::Hub* hub = nullptr;
  std::unique_ptr<HeadlessGame> game;

  void start() {
    HeadlessGame::Options options;
    options.store = &store;
    options.parts = gameParts({updates,
                               opener,
                               {},
                               [] { return *meta::localNoon("2026-12-15"); },
                               [this](meta::Hub& h, BootContext&) { hub = &h; }});
    game = std::make_unique<HeadlessGame>(std::move(options));
  }
  void click(double x, double y) {
    game->input(PointerDown{x, y, 0});
    game->input(PointerUp{x, y, 0});
    game->advance(300);
  }
};

TEST_F(HubInGame, TheDailyGiftOpensAfter1900MsOnTheMap) {
  start();
  ASSERT_NE(hub, nullptr);
  game->advance(1890);
  EXPECT_FALSE(hub->panelOpen());
  game->advance(20);
  EXPECT_TRUE(hub->panelOpen());
  EXPECT_EQ(hub->lastPanel(), "daily");
}

TEST_F(HubInGame, NotInDebugModeAndNotOnceALevelHasStarted) {
  static_cast<void>(store.set("brenvo.debug", "0"));
  start();
  game->advance(2500);
  EXPECT_FALSE(hub->panelOpen());

  static_cast<void>(store.remove("brenvo.debug"));
  start();
  game->advance(1250);  // the splash fades and takes no more input
  click(485, 758);      // "Play level 1"
  click(550, 489);      // "Play" on the level card
  ASSERT_EQ(game->boot().state().mode, Mode::play);
  game->advance(2500);
  EXPECT_FALSE(hub->panelOpen());
}

TEST_F(HubInGame, MenuBarButtonsRunTheHubsActionsAndClosingShowsTheMapAgain) {
  static_cast<void>(store.set("brenvo.debug", "0"));
  start();
  game->advance(2500);
  // The menu bar stands under the top bar: "Daily gift", "Shop", then the gems.
  HubPort* port = game->boot().context().hub;
  ASSERT_NE(port, nullptr);
  const std::optional<ui::Element> bar = port->menuBar();
  ASSERT_TRUE(bar);
  EXPECT_NE(ui::findByText(*bar, "Daily gift"), nullptr);

  click(428, 156);  // "Daily gift"
  EXPECT_TRUE(hub->panelOpen());
  EXPECT_EQ(hub->lastPanel(), "daily");
  EXPECT_EQ(game->boot().state().mode, Mode::map);
  click(550, 509);  // "Claim today's gift"
  EXPECT_EQ(hub->store()->s().gems, 10);
  EXPECT_EQ(hub->toasts().front(), "+10 gems");
  click(20, 400);  // the shade beside the panel
  EXPECT_FALSE(hub->panelOpen());

  click(620, 156);  // "Shop"
  EXPECT_EQ(hub->lastPanel(), "shop");

  // Season points from the game shell's seam reach the season in force.
  port->points(5);
  EXPECT_EQ(hub->store()->season("winter-2026").pts, 10);  // 5 from the gift, 5 from a win
}

}  // namespace
}  // namespace pellora::app
