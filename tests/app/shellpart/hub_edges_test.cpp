// The hub's edges inside the real boot, headless on virtual time: results cards get their
// additions, "Challenge a friend" and a game of the row copy, open and say so, the season's
// particles fall (or, with reduced motion, never), all on a given day.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "app/fx/fx_layer.h"
#include "app/headless/headless_game.h"
#include "app/layers/layer_stack.h"
#include "app/parts/game_parts.h"
#include "game/screens/result_cards.h"
#include "meta/hub/hub.h"
#include "meta/hub/hub_actions.h"
#include "meta/share/sharer.h"
#include "platform/net/http_client.h"
#include "platform/store/key_value_store.h"
#include "ui/layer.h"
#include "ui/query.h"
#include "ui/toolkit.h"

namespace pellora::app {
namespace {

// A browser that opens or refuses, remembering what it was asked.
class RecordingOpener final : public AddressOpener {
 public:
  void init(const AppContext&) override {}
  bool openAddress(std::string_view address) override {
    opened.emplace_back(address);
    return works;
  }
  bool works = true;
  std::vector<std::string> opened;
};

// A network client that keeps every request until the test ends them all with no answer.
class HeldHttp final : public net::HttpClient {
 public:
  void send(net::HttpRequest request, net::HttpDone done) override {
    sent.push_back(std::move(request));
    waiting.push_back(std::move(done));
  }
  std::size_t deliver() override { return 0; }
  void finishKeepAlive(int) override {}
  void failAll() {
    for (net::HttpDone& done : std::exchange(waiting, {}))
      done(net::HttpResponse{0, "", "no network"});
  }
  std::vector<net::HttpRequest> sent;
  std::vector<net::HttpDone> waiting;
};

struct Edges : ::testing::Test {
  NoUpdates updates;
  RecordingOpener opener;
  std::vector<std::string> copied;
  meta::Hub* hub = nullptr;
  std::unique_ptr<HeadlessGame> game;
  HeldHttp* network = nullptr;  // the online services' client, when the game has one
  KeyValueStore* store = nullptr;

  void start(std::string_view day, bool reduceMotion = false) {
    PartsEnv env{updates, opener};
    if (network != nullptr) env.online = {network, "https://play.example"};
    env.hubClock = [when = *meta::localNoon(day)] { return when; };
    env.hubExtender = [this](meta::Hub& h, BootContext&) { hub = &h; };
    env.clipboard = [this](std::string_view text) {
      copied.emplace_back(text);
      return true;
    };
    env.addresses = meta::ShareAddresses{"https://play.example", "https://site.example",
                                         "https://chat.example/share"};
    env.reduceMotion = reduceMotion;
    HeadlessGame::Options options;
    options.store = store;
    options.parts = gameParts(std::move(env));
    game = std::make_unique<HeadlessGame>(std::move(options));
    game->advance(2500);
    ASSERT_NE(hub, nullptr);
  }

  // The particles the hub's overlay shows (while it shows any).
  [[nodiscard]] const meta::FxOverlay& overlay() {
    for (Layer* layer : game->boot().context().layers.visibleInOrder())
      if (const auto* fx = dynamic_cast<const FxLayer*>(layer)) return fx->overlay();
    ADD_FAILURE() << "no particle layer";
    static const meta::FxOverlay none(game->boot().context().clock, true);
    return none;
  }

  // Layers drawn over the surface just now.
  [[nodiscard]] std::size_t shownLayers() {
    return game->boot().context().layers.visibleInOrder().size();
  }
};

TEST_F(Edges, ALoseCardGetsTheShareButtonAndTheDaysGames) {
  start("2026-12-15");
  game::screens::LoseCardModel model;
  model.goals = {Goal{"sort", 6, 4}};
  ui::Element card = game::screens::loseCard({}, model);
  hub->decorateResults(card);
  const ui::Element* share = ui::findByAction(card, "share");
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->action()->argument, "Out of moves in pellora. Can you beat me?");
  const auto games =
      ui::findAll(card, ui::withAction(meta::actions::act(meta::actions::kGame).name));
  EXPECT_EQ(games.size(), 4u);
  for (const ui::Element* g : games)
    EXPECT_NE(g->action()->argument, "pellora");
}

TEST_F(Edges, ChallengeAFriendCopiesOpensTheMessagingAddressAndSaysSo) {
  start("2026-12-15");
  EXPECT_TRUE(hub->click({"share", "Out of moves in pellora. Can you beat me?"}));
  const std::string message =
      "Out of moves in pellora. Can you beat me? https://play.example/pellora/";
  EXPECT_EQ(copied, std::vector<std::string>{message});
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0],
            "https://chat.example/share?text=Out%20of%20moves%20in%20pellora.%20Can%20you%20beat"
            "%20me%3F%20https%3A%2F%2Fplay.example%2Fpellora%2F");
  EXPECT_EQ(hub->toasts(), std::vector<std::string>{std::string(meta::kShareCopiedToast)});
}

TEST_F(Edges, AGameOfTheRowWithoutABrowserIsCopiedInstead) {
  start("2026-12-15");
  opener.works = false;
  EXPECT_TRUE(hub->click(meta::actions::act(meta::actions::kGame, "wordlo")));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://site.example/games/wordlo/"});
  EXPECT_EQ(copied, std::vector<std::string>{"https://site.example/games/wordlo/"});
  EXPECT_EQ(hub->toasts(), std::vector<std::string>{std::string(meta::kNoBrowserToast)});
}

TEST_F(Edges, TheSeasonsParticlesFallUnlessMotionIsReduced) {
  start("2026-10-30");  // Halloween
  EXPECT_EQ(hub->fx().kind, "bats");
  const std::size_t withParticles = shownLayers();
  start("2026-10-30", true);
  EXPECT_EQ(hub->fx().kind, "bats");  // asked for, but the overlay shows nothing
  EXPECT_EQ(shownLayers(), withParticles - 1);
  // Effects off hides them at once.
  start("2026-12-15");
  const std::size_t snowing = shownLayers();
  EXPECT_TRUE(hub->click(meta::actions::act(meta::actions::kFx, "off")));
  game->advance(20);
  EXPECT_EQ(shownLayers(), snowing - 1);
}

// The online services listen to the window as the particles do: with a network client in the
// game, hiding the window both sends the sync and freezes the particles, and showing it again
// starts them from where they were, without the step of the time away.
TEST_F(Edges, WithANetworkClientTheWindowReachesTheParticlesAndTheSync) {
  HeldHttp http;
  MemoryStore kept;
  kept.set("brenvo.keyon", "1");
  network = &http;
  store = &kept;
  start("2026-12-15");
  http.failAll();  // the start's sync and seasons refresh end offline
  ASSERT_EQ(hub->fx().kind, "snow");
  const std::vector<meta::Particle> held = overlay().particles();
  ASSERT_FALSE(held.empty());

  game->input(Visibility{false});
  ASSERT_FALSE(http.sent.empty());
  EXPECT_EQ(http.sent.back().url, "https://play.example/api/sync");
  EXPECT_TRUE(http.sent.back().keepAlive);
  game->advance(5000);
  game->input(Visibility{true});
  game->advance(16);
  const std::vector<meta::Particle>& now = overlay().particles();
  ASSERT_EQ(now.size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (now[i].fresh) continue;
    EXPECT_NEAR(now[i].y, held[i].y, std::abs(held[i].vy) * 0.017 + 1e-9) << i;
  }
}

// A win of two stars (no share button of the game's own) with the hub's additions, rendered
// at both sizes for a look.
TEST_F(Edges, RendersTheShareButtonAndTheGamesOnAWinCard) {
  start("2026-12-15");
  game::screens::WinCardModel model;
  model.n = 7, model.stars = 2, model.score = 1234, model.title = "pellora";
  const auto engine = gfx::TextEngine::create(embeddedAssets());
  ui::Toolkit kit(*engine);
  std::filesystem::create_directories(PELLORA_RENDER_DIR);
  for (const ui::Size window : {ui::Size{1100, 800}, ui::Size{390, 800}}) {
    ui::Element card = game::screens::winCard({}, model);
    hub->decorateResults(card);
    ui::Layer layer(kit);
    layer.resize(window);
    layer.setRoot(std::move(card));
    layer.advance(0);
    layer.advance(2);
    const std::string file = std::string(PELLORA_RENDER_DIR) + "/win-card-shared-" +
                             std::to_string(static_cast<int>(window.width)) + ".png";
    EXPECT_TRUE(layer.renderPng(file, 1, ui::Color::rgb(0x13, 0x18, 0x24)));
    EXPECT_NE(ui::findByText(*layer.root(), "Challenge a friend"), nullptr);
  }
}

}  // namespace
}  // namespace pellora::app
