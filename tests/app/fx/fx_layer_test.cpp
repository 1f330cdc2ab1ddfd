// The particles in the running game on virtual time: the layer over the idle map, frames that
// repaint only the particles' boxes matching full repaints pixel for pixel, a hidden window.
#include "app/fx/fx_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/headless/differing_pixels.h"
#include "app/headless/headless_game.h"
#include "app/layers/layer_stack.h"
#include "app/parts/game_parts.h"

namespace pellora::app {
namespace {

const meta::Palette kWinter{"#5b8fd6", "#1c2f5c", "#dff4ff", "#9fd8ff", "#ffffff"};

// A hub that only shows particles: what the real hub does with its overlay.
class ParticleHub final : public HubPort {
 public:
  explicit ParticleHub(std::string kind) : kind_(std::move(kind)) {}
  ~ParticleHub() override {
    if (layers_ != nullptr) layers_->remove(*layer_);
  }
  void start(const HubStartRecord&, BootContext& context) override {
    auto engine = std::make_shared<std::mt19937>(5);
    overlay_ = std::make_unique<meta::FxOverlay>(context.clock, false, [engine] {
      return std::uniform_real_distribution<double>(0, 1)(*engine);
    });
    layer_ = std::make_unique<FxLayer>(*overlay_, context.state);
    layers_ = &context.layers;
    layers_->add(*layer_);
    overlay_->set(kind_, kWinter);
  }
  void autoDaily() override {}
  void visibilityChanged(bool visible) override { overlay_->setWindowVisible(visible); }

  std::string kind_;
  std::unique_ptr<meta::FxOverlay> overlay_;
  std::unique_ptr<FxLayer> layer_;
  LayerStack* layers_ = nullptr;
};

struct Game {
  explicit Game(std::string kind, ScreenSize screen = {}) {
    HeadlessGame::Options options;
    options.screen = screen;
    BootParts parts = gameParts({updates, opener});
    parts.hub = [this, kind] {
      auto made = std::make_unique<ParticleHub>(kind);
      hub = made.get();
      return made;
    };
    options.parts = std::move(parts);
    game = std::make_unique<HeadlessGame>(std::move(options));
  }
  NoUpdates updates;
  NoAddressOpener opener;
  ParticleHub* hub = nullptr;
  std::unique_ptr<HeadlessGame> game;
};

TEST(FxLayer, FallsOverTheMapWithTheWindowsCount) {
  for (const ScreenSize screen : {ScreenSize{1280, 720, 1}, ScreenSize{1920, 1080, 2}}) {
    Game g("snow", screen);
    g.game->advance(2000);
    EXPECT_EQ(static_cast<int>(g.hub->overlay_->particles().size()),
              screen.width == 1280 ? 35 : 46);
    EXPECT_TRUE(g.game->boot().nextWake().has_value());  // particles keep the frames coming
  }
}

TEST(FxLayer, RepaintingOnlyTheParticlesMatchesFullRepaints) {
  for (const double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    Game g("snow", {560, 400, ratio});
    g.game->loadPictures();
    g.game->advance(2000);  // the splash is gone
    // The window's pixels as the frames left them, against the whole picture painted afresh.
    int partial = 0;
    for (int step = 0; step < 40; ++step) {
      g.game->advance(16);
      const gfx::Canvas* window = g.game->window();
      ASSERT_NE(window, nullptr);
      const std::vector<PixelBox>& shown = g.game->presented();
      const bool whole = shown.size() == 1 && shown[0].width == window->pixelWidth() &&
                         shown[0].height == window->pixelHeight();
      if (!shown.empty() && !whole) ++partial;
      ASSERT_EQ(testing::differingPixels(*window, g.game->render()), 0)
          << "step " << step << (whole ? " whole" : " partial");
    }
    // The idle map redraws its pulse now and then; the frames between repaint only particles.
    EXPECT_GE(partial, 20);
  }
}

TEST(FxLayer, AHiddenWindowFreezesTheParticlesAndShowingAgainDoesNotJump) {
  Game g("petals");
  g.game->advance(2000);
  const std::vector<meta::Particle> held = g.hub->overlay_->particles();
  g.game->input(Visibility{false});
  g.game->advance(5000);
  ASSERT_EQ(g.hub->overlay_->particles().size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i)
    EXPECT_DOUBLE_EQ(g.hub->overlay_->particles()[i].y, held[i].y);
  g.game->input(Visibility{true});
  g.game->advance(16);
  for (std::size_t i = 0; i < held.size(); ++i) {
    const meta::Particle& p = g.hub->overlay_->particles()[i];
    if (!p.fresh) {
      EXPECT_LE(std::abs(p.y - held[i].y), std::abs(held[i].vy) * 0.05 + 1e-9);
    }
  }
}

TEST(FxLayer, RendersSnowOverTheMap) {
  Game g("snow");
  g.game->loadPictures();
  g.game->advance(3000);
  std::filesystem::create_directories(PELLORA_RENDER_DIR);
  EXPECT_TRUE(g.game->renderPng(std::string(PELLORA_RENDER_DIR) + "/snow-over-map.png"));
  Game c("confetti", {1100, 800, 2});
  c.game->loadPictures();
  c.game->advance(3000);
  EXPECT_TRUE(c.game->renderPng(std::string(PELLORA_RENDER_DIR) + "/confetti-over-map-2x.png"));
}

}  // namespace
}  // namespace pellora::app
