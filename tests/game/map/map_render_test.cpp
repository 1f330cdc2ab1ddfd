// Headless renders of the world map onto Cairo image surfaces: each look at a new player's top
// and deep into the game, written as PNGs under map-renders/ and checked at pixels that must
// hold whatever the art looks like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "assets/asset_store.h"
#include "game/map/node_painter.h"
#include "game/map/world_map.h"
#include "gfx/picture_cache.h"

namespace pellora::map {
namespace {

using gfx::Color;

constexpr MapView kView{1100, 800};

// Stars 3, 1, 2, 3, 1, 2, ... for levels 1 to top - 1.
std::string starsUpTo(int top) {
  std::string stars;
  for (int n = 1; n < top; ++n)
    stars.push_back("312"[n % 3]);
  return stars;
}

bool near(Color a, Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult pixelNear(gfx::Canvas& canvas, double x, double y, Color want,
                                     int tolerance = 4) {
  const Color got = canvas.pixelAt(static_cast<int>(x), static_cast<int>(y));
  if (near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.toHex()
                                       << ", wanted about " << want.toHex();
}

// The smallest box holding every pixel where two same-sized canvases differ; none when equal.
std::optional<gfx::Rect> differingBox(gfx::Canvas& a, gfx::Canvas& b) {
  cairo_surface_flush(a.surface());
  cairo_surface_flush(b.surface());
  const unsigned char* pa = cairo_image_surface_get_data(a.surface());
  const unsigned char* pb = cairo_image_surface_get_data(b.surface());
  const int stride = cairo_image_surface_get_stride(a.surface());
  int left = a.pixelWidth(), right = -1, top = a.pixelHeight(), bottom = -1;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const int at = y * stride + x * 4;
      if (std::equal(pa + at, pa + at + 4, pb + at)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return std::nullopt;
  return gfx::Rect{double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

Color mid(std::array<Color, 2> gradient) {
  return gradient[0].mixed(gradient[1], 0.5);
}

class MapRender : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories("map-renders"); }

  // One frame as the frame loop runs it: the map advances to `now` and, when its picture
  // changed, paints. True when it painted.
  bool frame(WorldMap& map, gfx::Canvas& canvas, double now) {
    if (!map.advance(now)) return false;
    map.paint(canvas, *text_);
    return true;
  }

  // One frame of the map of `look` focused on `top`, at clock time 0 (the pulse at rest).
  // `stretch` > 1 scales the height a little more than the width.
  gfx::Canvas render(const Look& look, int top, double ratio = 1,
                     std::span<const World> worlds = gameConfig().worlds, double stretch = 1) {
    save_.top = top;
    save_.stars = starsUpTo(top);
    MapHost host;
    host.progress = [this]() -> const SaveRecord& { return save_; };
    host.seed = look.seed;
    host.worlds = worlds;
    host.prop = prop_;
    WorldMap map{std::move(host)};
    map.setView(kView);
    map.focusLevel(top);
    offset_ = map.offset();
    gfx::Canvas canvas = gfx::Canvas::image(static_cast<int>(kView.width * ratio),
                                            static_cast<int>(kView.height * ratio));
    canvas.scale(ratio, ratio * stretch);
    EXPECT_TRUE(frame(map, canvas, 0.0));
    return canvas;
  }

  // A map without props at `top`, focused on level `focus`.
  std::unique_ptr<WorldMap> plainMap(int top, int focus) {
    save_.top = top;
    MapHost host;
    host.progress = [this]() -> const SaveRecord& { return save_; };
    auto map = std::make_unique<WorldMap>(std::move(host));
    map->setView(kView);
    map->focusLevel(focus);
    return map;
  }

  std::unique_ptr<gfx::TextEngine> text_ = gfx::TextEngine::create(embeddedAssets());
  gfx::PictureCache pictures_{embeddedAssets()};
  std::function<gfx::Picture(std::string_view)> prop_ = [this](std::string_view name) {
    return pictures_.get("art/map/" + std::string(name) + ".webp");
  };
  SaveRecord save_ = SaveRecord::defaults(boosters());
  double offset_ = 0;
};

TEST_F(MapRender, EveryLookAtTopOneAndTop57) {
  for (const Look& look : gameConfig().variants) {
    for (int top : {1, 57}) {
      gfx::Canvas canvas = render(look, top);
      const std::string name = std::string(look.id) + "-top" + std::to_string(top);
      EXPECT_TRUE(canvas.writePng("map-renders/" + name + ".png")) << name;

      const World& world =
          worldOf(referenceLevel(offset_, kView.height), look.seed, gameConfig().worlds);
      // The sky of the world in view, top to bottom, at the left edge where nothing stands.
      EXPECT_TRUE(pixelNear(canvas, 4, 0, Color::hex(world.sky[0]))) << name;
      EXPECT_TRUE(pixelNear(canvas, 4, 799, Color::hex(world.sky[1]))) << name;

      // The current level: gold, at 0.55 of the height or 160 px above the bottom.
      const double y = nodeY(top, kView.height, offset_);
      EXPECT_DOUBLE_EQ(y, top == 1 ? 640 : 440) << name;
      const double x = nodeX(top, kView.width);
      EXPECT_TRUE(pixelNear(canvas, x - 16, y, mid(nodeColors(top, top)))) << name;
      // The next level is locked and grey.
      EXPECT_TRUE(pixelNear(canvas, nodeX(top + 1, 1100) - 16, nodeY(top + 1, 800, offset_),
                            mid(nodeColors(top + 1, top))))
          << name;
    }
  }
}

TEST_F(MapRender, FinishedLevelsShowTheirStarsAndTenthLevelsArePink) {
  // Focused on 51, the finished levels 48 to 50 stand below it, with 3, 1 and 2 stars.
  gfx::Canvas canvas = render(gameConfig().variants[0], 51);
  canvas.writePng("map-renders/sort-top51.png");
  const Color gold = Color::hex("#ffd23a");
  for (int n : {48, 49, 50}) {
    const double x = nodeX(n, 1100);
    const double y = nodeY(n, 800, offset_);
    const double r = nodeRadius(n, 51, 0);
    EXPECT_TRUE(pixelNear(canvas, x - 16, y, mid(nodeColors(n, 51)))) << n;
    const int stars = save_.starsOf(n);
    for (int i = 0; i < 3; ++i) {
      const double sx = x + (i - 1) * 16;
      const double sy = y + r + 4 - (i == 1 ? 4 : 0);
      EXPECT_EQ(near(canvas.pixelAt(static_cast<int>(sx), static_cast<int>(sy)), gold, 6),
                i < stars)
          << "level " << n << " star " << i << " of " << stars;
    }
  }
  // 15 % larger: 28 px left of its centre the tenth level shows its white ring, while level 49
  // ends 2 px before.
  auto ringAt28 = [&](int n) {
    const Color c = canvas.pixelAt(static_cast<int>(nodeX(n, 1100) - 28),
                                   static_cast<int>(nodeY(n, 800, offset_)));
    return c.r > 220 && c.g > 220 && c.b > 220;
  };
  EXPECT_TRUE(ringAt28(50));
  EXPECT_FALSE(ringAt28(49));
}

TEST_F(MapRender, TheWorldsNameStandsUnderTheFirstLevelOfEveryBlock) {
  struct Case {
    int look;
    int top;
    int level;  // the only first level of a block in view
    std::string_view name;
  };
  const Case cases[] = {
      {1, 1, 1, "Night Village"},
      {0, 57, 61, "Royal Castle"},
      {2, 57, 61, "Green Meadow"},
      {0, 21, 21, "Snow Peaks"},
  };
  for (const Case& c : cases) {
    const Look& look = gameConfig().variants[static_cast<std::size_t>(c.look)];
    ASSERT_EQ(worldOf(c.level, look.seed, gameConfig().worlds).name, c.name);
    // The same worlds without names: the two renders differ only where the name is written.
    std::vector<World> unnamed(gameConfig().worlds.begin(), gameConfig().worlds.end());
    for (World& w : unnamed)
      w.name = "";
    gfx::Canvas named = render(look, c.top);
    gfx::Canvas bare = render(look, c.top, 1, unnamed);
    const auto box = differingBox(named, bare);
    ASSERT_TRUE(box.has_value()) << c.name;
    const double y = nodeY(c.level, 800, offset_) + 62;
    EXPECT_NEAR(box->center().x, 550, 2) << c.name;
    EXPECT_NEAR(box->center().y, y, 4) << c.name;
    EXPECT_GT(box->width, 80) << c.name;
    EXPECT_LT(box->width, 170) << c.name;  // the letters and their shadow's few pixels
    EXPECT_LT(box->height, 32) << c.name;
    // The letters stay white at 0.85 and stand on a soft dark shadow, which readable names on
    // the pale skies need: around them the sky is darkened.
    int darker = 0, lightest = 0, darkest = 3 * 255;
    for (int y = int(box->y); y < int(box->bottom()); ++y)
      for (int x = int(box->x); x < int(box->right()); ++x) {
        const Color a = named.pixelAt(x, y), b = bare.pixelAt(x, y);
        const int sum = a.r + a.g + a.b;
        if (sum - (b.r + b.g + b.b) <= -15) ++darker;
        lightest = std::max(lightest, sum);
        darkest = std::min(darkest, sum);
      }
    EXPECT_GE(darker, 200) << c.name;
    // Even on the palest sky the letters stand out from their shadow.
    EXPECT_GE(lightest - darkest, 3 * 60) << c.name;
    EXPECT_GE(lightest, 3 * 200) << c.name;
  }
}

TEST_F(MapRender, FramesDrawOnlyByTheRedrawRuleAndCarryTheFling) {
  const std::unique_ptr<WorldMap> made = plainMap(30, 30);
  WorldMap& map = *made;
  gfx::Canvas canvas = gfx::Canvas::image(1100, 800);
  EXPECT_TRUE(frame(map, canvas, 9.90));   // the first frame always draws
  EXPECT_FALSE(frame(map, canvas, 9.93));  // nothing moved
  EXPECT_TRUE(frame(map, canvas, 10.08));  // the pulse is due and stands at another step
  map.pointerDown(500, 300, 9.99);
  map.pointerUp(500, 500, 10.09);  // +800 px/s
  const double start = map.offset();
  double previous = start;
  for (double now = 10.096; now < 11.09; now += 0.016) {
    EXPECT_TRUE(frame(map, canvas, now));
    EXPECT_GT(map.offset(), previous);
    previous = map.offset();
  }
  // One second of a decay to 4 %: 800 (1 - 0.04) / ln 25 = 239 px; steps of 16 ms add a few.
  EXPECT_NEAR(map.offset() - start, 244, 8);
}

// At rest only the current node's pulse changes the picture, and only when it reaches another
// of its steps: the map asks for a frame then and draws nothing in between. Scrolled out of
// view, the node asks for none.
TEST_F(MapRender, AtRestTheMapDrawsOnlyWhenThePulseReachesAnotherStep) {
  const std::unique_ptr<WorldMap> made = plainMap(30, 30);
  WorldMap& map = *made;
  gfx::Canvas canvas = gfx::Canvas::image(1100, 800);
  // The top of the swing: the widest step lasts about a third of a second, from 0.21 s to
  // 0.57 s. A redraw the rule allows inside it finds the same picture and draws nothing.
  ASSERT_TRUE(frame(map, canvas, 0.31));
  EXPECT_FALSE(frame(map, canvas, 0.31 + 0.067));
  double now = 10.0;
  ASSERT_TRUE(frame(map, canvas, now));
  for (int i = 0; i < 40; ++i) {
    const std::optional<double> next = map.nextPulseDraw();
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, now + 0.066);  // never sooner than the redraw rule
    EXPECT_LT(*next, now + 0.066 + 0.5);
    EXPECT_TRUE(frame(map, canvas, *next)) << i;
    EXPECT_EQ(map.damage().boxes().size(), 1U) << "only the node's box";
    now = *next;
  }
  // 40 draws take far longer than 40 frames of 66 ms: about 5 draws a second.
  EXPECT_GT(now - 10.0, 40 * 0.15);

  map.wheel(-5000);  // far from level 30: its node is out of view
  EXPECT_TRUE(frame(map, canvas, now + 0.01));
  EXPECT_EQ(map.nextPulseDraw(), std::nullopt);
  EXPECT_FALSE(frame(map, canvas, now + 0.5));  // the pulse goes on unseen: nothing to draw
}

// A fling ends: once it is slower than a pixel a second it has stopped, and the map at rest
// repaints only its node's pulse rather than the whole window for a drift nobody can see.
TEST_F(MapRender, AFlingThatHasSlowedToAStandstillStops) {
  const std::unique_ptr<WorldMap> made = plainMap(200, 100);
  WorldMap& map = *made;
  gfx::Canvas canvas = gfx::Canvas::image(1100, 800);
  double now = 10.0;
  ASSERT_TRUE(frame(map, canvas, now));
  map.pointerDown(500, 300, now);
  map.pointerUp(500, 380, now + 0.1);  // +320 px/s
  while (map.moving(now))
    frame(map, canvas, now += 0.016);
  EXPECT_EQ(map.scroll().velocity(), 0);
  const double rested = map.offset();
  int whole = 0;
  for (int i = 0; i < 50; ++i) {
    const double next = map.nextPulseDraw().value_or(now + 0.1);
    if (frame(map, canvas, next) && map.damage().whole()) ++whole;
    now = next;
  }
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(map.offset(), rested);
}

// The box a node may cover, and its box at one moment of the pulse, hold every pixel it
// paints, at the widest and narrowest of the pulse: a frame that repaints only the current
// node's boxes leaves none of it behind.
TEST_F(MapRender, ANodesReachHoldsAllItPaints) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    int n, top, stars;
  };
  const Case cases[] = {
      {1, 1, 0},    // current
      {10, 10, 0},  // current, a tenth level: larger
      {9, 10, 3},   // finished with its stars
      {20, 30, 3},  // finished tenth
      {11, 10, 0},  // locked
  };
  for (const Case& c : cases) {
    for (const double t : {pi / 8, 3 * pi / 8}) {
      gfx::Canvas blank = gfx::Canvas::image(200, 200);
      gfx::Canvas node = gfx::Canvas::image(200, 200);
      paintNode(node, *text_, c.n, c.top, c.stars, 100, 100, t);
      const std::optional<gfx::Rect> painted = differingBox(node, blank);
      ASSERT_TRUE(painted.has_value()) << c.n;
      for (const gfx::Rect& reach :
           {nodeReach(c.n, c.top, 100, 100), nodeReachAt(c.n, c.top, 100, 100, t)}) {
        EXPECT_GE(painted->x, reach.x) << c.n << " at " << t;
        EXPECT_GE(painted->y, reach.y) << c.n << " at " << t;
        EXPECT_LE(painted->right(), reach.right()) << c.n << " at " << t;
        EXPECT_LE(painted->bottom(), reach.bottom()) << c.n << " at " << t;
      }
    }
  }
}

// A tap on a locked node shakes it for 0.3 s: the map draws every frame meanwhile, only that
// node moves, and it comes back to its place.
TEST_F(MapRender, ALockedNodeShakesWhenTapped) {
  save_.top = 30;
  std::vector<std::string> sounds;
  const auto makeMap = [&] {
    MapHost host;
    host.progress = [this]() -> const SaveRecord& { return save_; };
    host.play = [&sounds](SoundEffect effect) { sounds.emplace_back(soundEffectName(effect)); };
    auto map = std::make_unique<WorldMap>(std::move(host));
    map->setView(kView);
    map->focusLevel(30);
    return map;
  };
  auto still = makeMap(), tapped = makeMap();
  gfx::Canvas rest = gfx::Canvas::image(1100, 800), shaken = gfx::Canvas::image(1100, 800);
  const double x = nodeX(31, 1100), y = nodeY(31, 800, tapped->offset());
  tapped->pointerDown(x, y, 20.01);
  tapped->pointerUp(x, y, 20.02);
  EXPECT_EQ(sounds, std::vector<std::string>{"nope"});
  ASSERT_TRUE(tapped->shake().has_value());
  EXPECT_EQ(tapped->shake()->level, 31);
  EXPECT_TRUE(tapped->moving(20.1));

  ASSERT_TRUE(frame(*still, rest, 20.05));
  ASSERT_TRUE(frame(*tapped, shaken, 20.05));  // 30 ms in: about 5 px to the right
  shaken.writePng("map-renders/locked-node-shaking.png");
  const auto box = differingBox(rest, shaken);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->center().x, x + 2, 6);
  EXPECT_NEAR(box->center().y, y, 14);  // the node, its shadow and its number
  EXPECT_LT(box->width, 2 * 26 + 20);
  // Painting again without advancing draws the node where it stood, and the shake goes on.
  gfx::Canvas again = gfx::Canvas::image(1100, 800);
  tapped->paint(again, *text_);
  EXPECT_FALSE(differingBox(shaken, again).has_value());
  EXPECT_TRUE(tapped->shake().has_value());

  EXPECT_FALSE(tapped->moving(20.33));
  ASSERT_TRUE(frame(*still, rest, 20.4));
  ASSERT_TRUE(frame(*tapped, shaken, 20.4));  // back at its place, and done
  EXPECT_FALSE(tapped->shake().has_value());
  EXPECT_FALSE(differingBox(rest, shaken).has_value());
}

TEST_F(MapRender, PropsStandInTheirBoxesAndMissingOnesAreLeftOut) {
  gfx::Canvas solid = gfx::Canvas::image(40, 80);
  solid.clear(Color::rgb(255, 0, 255));
  const gfx::Picture magenta = solid.toPicture();
  // Only the first prop of each world has loaded.
  prop_ = [&](std::string_view name) {
    for (const World& w : gameConfig().worlds)
      if (name == w.props[0]) return magenta;
    return gfx::Picture{};
  };
  const Look& look = gameConfig().variants[0];  // Autumn Woods: 6 props, index 7n mod 6 = n mod 6
  gfx::Canvas canvas = render(look, 1);
  canvas.writePng("map-renders/props-placement.png");
  for (int n = 1; n <= 8; ++n) {
    const PropBox box = propBox(n, nodeX(n, 1100), nodeY(n, 800, offset_), 40, 80);
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;
    const bool loaded = propIndex(n, 6) == 0;
    EXPECT_EQ(near(canvas.pixelAt(static_cast<int>(cx), static_cast<int>(cy)),
                   Color::rgb(255, 0, 255), 2),
              loaded)
        << "level " << n;
  }
}

TEST_F(MapRender, CachedPiecesLookLikeThePiecesDrawnInPlace) {
  // A transform that is not quite a plain scale makes the map draw every piece in place.
  for (const Look& look : gameConfig().variants) {
    gfx::Canvas cached = render(look, 23);
    gfx::Canvas drawn = render(look, 23, 1, gameConfig().worlds, 1 + 1e-12);
    cairo_surface_flush(cached.surface());
    cairo_surface_flush(drawn.surface());
    const unsigned char* a = cairo_image_surface_get_data(cached.surface());
    const unsigned char* b = cairo_image_surface_get_data(drawn.surface());
    const int stride = cairo_image_surface_get_stride(cached.surface());
    std::size_t apart = 0;  // pixels with a channel more than 12 levels off
    for (int y = 0; y < cached.pixelHeight(); ++y)
      for (int x = 0; x < cached.pixelWidth(); ++x) {
        const std::size_t at = std::size_t(y) * stride + std::size_t(x) * 4;
        int most = 0;
        for (int k = 0; k < 4; ++k)
          most = std::max(most, std::abs(a[at + k] - b[at + k]));
        apart += most > 12;
      }
    // Sprites stand up to half a pixel off, which shows only along some edges.
    const double share = double(apart) / (cached.pixelWidth() * cached.pixelHeight());
    // Measured: about 0.5 % here; dots laid half a period off reach 1 %.
    EXPECT_LT(share, 0.008) << look.id;
  }
}

TEST_F(MapRender, AtRatioTwoTheSameMapFillsTwiceThePixels) {
  gfx::Canvas canvas = render(gameConfig().variants[2], 57, 2);
  EXPECT_EQ(canvas.pixelWidth(), 2200);
  EXPECT_EQ(canvas.pixelHeight(), 1600);
  canvas.writePng("map-renders/potion-top57-ratio2.png");
  const double x = nodeX(57, 1100);
  EXPECT_TRUE(pixelNear(canvas, 2 * (x - 16), 2 * 440, mid(nodeColors(57, 57))));
}

}  // namespace
}  // namespace pellora::map
