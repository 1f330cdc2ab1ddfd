// Frames that repaint only what changed must leave the window exactly as a full repaint paints
// it. The whole game is played headless (the map's pulse and scrolling, a card opening and
// closing, pours, the win's floating words and sparks, the results card, a resize), also with
// the season's particles falling over it, and after every frame the window's pixels, as the
// frames left them, are compared with the picture painted afresh. A pointer that changes
// nothing must paint nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless/differing_pixels.h"
#include "app/headless/headless_game.h"
#include "config/game_config.h"
#include "game/progress/progression.h"
#include "gfx/pixels.h"
#include "shell_probe.h"
#include "support/shortest_solution.h"
#include "ui/query.h"

namespace pellora::app {
namespace {

using testing::hud;
using testing::press;
using testing::ringOn;

// Cairo smooths a slanted edge or a stroke a few levels differently when the drawing is
// clipped to a box that cuts through the shape, so a pixel painted under the frame's clip may
// differ that much from the same pixel painted whole. That nothing stale is left is checked
// exactly: between two frames the whole picture changes only inside what the frame painted.
constexpr int kSmoothing = 24;

long long area(const std::vector<PixelBox>& boxes) {
  long long sum = 0;
  for (const PixelBox& b : boxes)
    sum += static_cast<long long>(b.width) * b.height;
  return sum;
}

// The winter effect chosen, falling whatever the platform's preference.
void withWinter(MemoryStore& store, HeadlessGame::Options& options) {
  static_cast<void>(
      store.set("brenvo.bm.pellora", R"({"v":1,"inv":["fx-winter"],"fx":"fx-winter"})"));
  options.reduceMotion = false;
}

// A headless game on a quiet map whose every frame is checked against a full repaint; with
// `particles`, the winter effect falls over it.
class CheckedGame {
 public:
  explicit CheckedGame(ScreenSize screen, bool particles = false) {
    HeadlessGame::Options options = testing::quiet(store_);
    if (particles) withWinter(store_, options);
    options.screen = screen;
    options.afterFrame = [this] { check(); };
    game_ = std::make_unique<HeadlessGame>(std::move(options));
  }

  HeadlessGame& game() { return *game_; }
  // The step being played, named in a fault.
  void step(std::string name) { step_ = std::move(name); }

  int frames = 0;      // checked
  int partial = 0;     // that painted less than the whole window
  int faults = 0;      // whose pixels differed from a full repaint
  int mostLevels = 0;  // the largest difference of a channel from the whole picture
  std::string firstFault;
  // The largest share of the window a frame of each step painted.
  std::map<std::string, double> mostPainted;

 private:
  void check() {
    if (!game_) return;  // the first frame, while the game is made
    const gfx::Canvas* window = game_->window();
    ASSERT_NE(window, nullptr);
    ++frames;
    const std::vector<PixelBox>& shown = game_->presented();
    const double whole = static_cast<double>(window->pixelWidth()) * window->pixelHeight();
    const long long painted = area(shown);
    if (painted < whole) ++partial;
    double& most = mostPainted[step_];
    most = std::max(most, static_cast<double>(painted) / whole);
    auto full = std::make_unique<gfx::Canvas>(game_->render());
    // Whatever the picture changed since the last frame lies in what this frame painted...
    gfx::Rect missed;
    const bool sameSize = previous_ && previous_->pixelWidth() == full->pixelWidth() &&
                          previous_->pixelHeight() == full->pixelHeight();
    if (sameSize && testing::differingOutside(*previous_, *full, shown, &missed) > 0)
      fault("changed outside what was painted", missed);
    // ...and the window shows the picture, up to the smoothing of edges under a clip.
    const testing::PixelDifference d = testing::comparePixels(*window, *full, kSmoothing);
    mostLevels = std::max(mostLevels, d.most);
    if (d.pixels > 0) fault("differs from the whole picture", d.where);
    if (faults > 0 && !written_) {
      written_ = true;  // both pictures, to look at
      gfx::Canvas damaged = gfx::Canvas::image(window->pixelWidth(), window->pixelHeight());
      gfx::replacePixels(damaged, *window);
      static_cast<void>(damaged.writePng("damage-fault-damaged.png"));
      static_cast<void>(full->writePng("damage-fault-full.png"));
    }
    previous_ = std::move(full);
  }

  void fault(std::string_view what, gfx::Rect where) {
    if (faults++ > 0) return;
    std::ostringstream text;
    text << step_ << ", frame " << frames << ": " << what << " at " << where.x << "," << where.y
         << " " << where.width << "x" << where.height << "; painted";
    for (const PixelBox& b : game_->presented())
      text << " " << b.x << "," << b.y << " " << b.width << "x" << b.height;
    firstFault = text.str();
  }

  MemoryStore store_;
  std::string step_ = "start";
  std::unique_ptr<HeadlessGame> game_;
  std::unique_ptr<gfx::Canvas> previous_;  // the last frame's whole picture
  bool written_ = false;
};

// Tab until the ring of the head-up display stands on a button with `action`.
bool tabTo(HeadlessGame& game, std::string_view action) {
  for (int i = 0; i < 20 && ringOn(hud(game)) != action; ++i)
    press(game, "Tab");
  return ringOn(hud(game)) == action;
}

class DamageFrames : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(DamageFrames, MatchFullRepaintsPixelForPixelThroughAPlayedLevel) {
  const ScreenSize screen = GetParam();
  CheckedGame checked(screen);
  HeadlessGame& game = checked.game();
  checked.step("splash");
  game.loadPictures();
  game.advance(2000);
  checked.step("map pulse");
  game.advance(600);
  checked.step("map scroll");
  for (int i = 0; i < 3; ++i) {
    game.input(Wheel{screen.width / 2, screen.height / 2, 0, -120});
    game.advance(100);
  }
  game.advance(900);
  checked.step("card opens");
  ASSERT_TRUE(tabTo(game, "play"));
  press(game, "Enter", false, false, 600);
  ASSERT_NE(testing::card(game), nullptr);
  checked.step("card closes");
  press(game, "Escape", false, false, 600);
  EXPECT_EQ(testing::card(game), nullptr);
  checked.step("card opens again");
  ASSERT_TRUE(tabTo(game, "play"));
  press(game, "Enter", false, false, 600);
  press(game, "Enter", false, false, 600);  // "Play"
  ASSERT_EQ(game.boot().state().mode, Mode::play);

  checked.step("keyboard ring");
  press(game, "ArrowRight");
  press(game, "ArrowRight");
  checked.step("pour");
  const Level level = levelFor(1, resolveLook("sort"));
  for (const auto& [source, target] : pellora::testing::shortestSolution(level.tubes)) {
    press(game, std::to_string(source + 1));
    press(game, std::to_string(target + 1), false, false, 800);
  }
  checked.step("win");
  game.advance(1500);  // the words, the sparks, the bonus
  checked.step("resize");
  game.resize({screen.width - 60, screen.height + 40, screen.ratio});
  game.advance(1500);  // the results card
  ASSERT_NE(testing::card(game), nullptr);
  checked.step("back to the map");
  press(game, "Escape", false, false, 400);

  EXPECT_EQ(checked.faults, 0) << checked.firstFault;
  EXPECT_GE(checked.frames, 150);
  // Most frames paint only a part: the pulse, the scroll's end, the pours.
  EXPECT_GE(checked.partial, checked.frames / 3) << checked.partial << " of " << checked.frames;
  EXPECT_LT(checked.mostPainted["map pulse"], 0.02);
  EXPECT_EQ(checked.mostPainted["resize"], 1.0);
}

// Into play, on the first level; the splash is gone and every picture is in.
void startLevelOne(HeadlessGame& game) {
  game.loadPictures();
  game.advance(2000);
  ASSERT_TRUE(tabTo(game, "play"));
  press(game, "Enter", false, false, 600);
  press(game, "Enter", false, false, 600);  // "Play"
  ASSERT_EQ(game.boot().state().mode, Mode::play);
}

TEST(FrameDamage, AStillFramePresentsNothingAndAPourPaintsOnlyItsTubes) {
  MemoryStore store;
  HeadlessGame::Options options = testing::quiet(store);
  std::vector<std::vector<PixelBox>> painted;  // by every frame
  HeadlessGame* running = nullptr;
  options.afterFrame = [&] {
    if (running != nullptr) painted.push_back(running->presented());
  };
  HeadlessGame game(std::move(options));
  running = &game;
  startLevelOne(game);
  game.advance(1000);

  // At rest nothing asks for frames; a frame woken anyway paints and presents nothing.
  painted.clear();
  game.advance(1000);
  EXPECT_TRUE(painted.empty());
  game.boot().context().control.wakeFrame();
  game.advance(16);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_TRUE(painted[0].empty());

  // A pour: the frames after the keys paint only the moving tubes and the stream, well below
  // the head-up display's top bar.
  const Level level = levelFor(1, resolveLook("sort"));
  const auto [source, target] = pellora::testing::shortestSolution(level.tubes).front();
  press(game, std::to_string(source + 1), false, false, 0);
  press(game, std::to_string(target + 1), false, false, 40);  // the key's own frame: whole
  painted.clear();
  game.advance(660);
  ASSERT_GE(painted.size(), 30u);
  const auto painting = std::ranges::count_if(painted, [](const auto& b) { return !b.empty(); });
  EXPECT_GE(painting, 20) << "the tubes move, the colour flows";
  const gfx::Canvas* window = game.window();
  const double whole = static_cast<double>(window->pixelWidth()) * window->pixelHeight();
  const double bar = 0.1 * window->pixelHeight();
  for (const std::vector<PixelBox>& boxes : painted) {
    EXPECT_LT(static_cast<double>(area(boxes)) / whole, 0.4);
    for (const PixelBox& b : boxes)
      EXPECT_GT(b.y, bar) << "the top bar is painted again";
  }
}

// The particles fall over the map, a card, the board and its pours: frames in which only they
// move put back their boxes from the scene kept beneath them and show only those.
TEST_P(DamageFrames, MatchFullRepaintsPixelForPixelWithParticlesFalling) {
  const ScreenSize screen = GetParam();
  CheckedGame checked(screen, true);
  HeadlessGame& game = checked.game();
  checked.step("splash");
  game.loadPictures();
  game.advance(2000);
  ASSERT_FALSE(checked.game().boot().context().layers.overlay() == nullptr) << "no particles fall";
  checked.step("particles over the map");
  game.advance(1000);
  checked.step("pointer over the map");
  for (int i = 0; i < 10; ++i) {
    game.input(PointerMove{screen.width / 2 + 7.0 * i, screen.height / 2, false});
    game.advance(33);
  }
  checked.step("map scroll");
  game.input(Wheel{screen.width / 2, screen.height / 2, 0, -120});
  game.advance(500);
  checked.step("card opens");
  ASSERT_TRUE(tabTo(game, "play"));
  press(game, "Enter", false, false, 600);
  ASSERT_NE(testing::card(game), nullptr);
  checked.step("particles under the card");
  game.advance(300);
  press(game, "Enter", false, false, 600);  // "Play"
  ASSERT_EQ(game.boot().state().mode, Mode::play);
  checked.step("particles over the board");
  game.advance(1000);
  checked.step("pour");
  const Level level = levelFor(1, resolveLook("sort"));
  const auto [source, target] = pellora::testing::shortestSolution(level.tubes).front();
  press(game, std::to_string(source + 1));
  press(game, std::to_string(target + 1), false, false, 800);
  checked.step("resize");
  game.resize({screen.width - 60, screen.height + 40, screen.ratio});
  game.advance(500);

  EXPECT_EQ(checked.faults, 0) << checked.firstFault;
  EXPECT_GE(checked.frames, 200);
  // Falling particles alone paint their own boxes, far from the whole window.
  EXPECT_LT(checked.mostPainted["particles over the map"], 0.25);
  EXPECT_LT(checked.mostPainted["particles over the board"], 0.25);
  EXPECT_LT(checked.mostPainted["pointer over the map"], 0.25);
  EXPECT_EQ(checked.mostPainted["resize"], 1.0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, DamageFrames,
                         ::testing::Values(ScreenSize{900, 700, 1}, ScreenSize{640, 560, 2}),
                         [](const auto& info) { return info.param.ratio == 1 ? "one" : "two"; });

// A pointer moving with no button held, 30 times a second for a second, over a still screen:
// it changes nothing, so it paints nothing (the map's pulsing node goes on painting its own
// box, a fiftieth of the window at most).
struct PointerCase {
  const char* name;
  bool play;         // over the board rather than the map
  bool overPlay;     // round the map HUD's "Play" button rather than the middle of the window
  double mostShare;  // the largest share of the window one frame may paint
};

class PointerFrames : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerFrames, AMoveWithNoButtonHeldPaintsNothingOfItsOwn) {
  const PointerCase c = GetParam();
  MemoryStore store;
  HeadlessGame::Options options = testing::quiet(store);
  HeadlessGame* running = nullptr;
  std::vector<std::vector<PixelBox>> painted;
  options.afterFrame = [&] {
    if (running != nullptr) painted.push_back(running->presented());
  };
  HeadlessGame game(std::move(options));
  running = &game;
  if (c.play) {
    startLevelOne(game);
  } else {
    game.loadPictures();
    game.advance(2000);
  }
  game.advance(1000);
  gfx::Point centre{game.screen().width / 2, game.screen().height / 2};
  if (c.overPlay) {
    const ui::Layer* shown = hud(game);
    ASSERT_NE(shown, nullptr);
    const ui::Element* button = ui::findByAction(*shown->root(), "play");
    ASSERT_NE(button, nullptr);
    const std::optional<ui::Point> at = shown->centreOf(*button);
    ASSERT_TRUE(at.has_value());
    centre = {at->x, at->y};
  }

  painted.clear();
  for (int i = 0; i < 30; ++i) {
    const double angle = 0.4 * i;
    game.input(PointerMove{centre.x + 12 * std::cos(angle), centre.y + 8 * std::sin(angle), false});
    game.advance(33);
  }
  const gfx::Canvas* window = game.window();
  ASSERT_NE(window, nullptr);
  const double whole = static_cast<double>(window->pixelWidth()) * window->pixelHeight();
  for (const std::vector<PixelBox>& boxes : painted)
    EXPECT_LE(static_cast<double>(area(boxes)) / whole, c.mostShare) << "a move repainted";
}

INSTANTIATE_TEST_SUITE_P(Screens, PointerFrames,
                         ::testing::Values(PointerCase{"map", false, false, 0.02},
                                           PointerCase{"mapPlayButton", false, true, 0.02},
                                           PointerCase{"board", true, false, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellora::app
