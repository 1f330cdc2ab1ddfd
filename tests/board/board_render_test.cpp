// Headless renders of whole boards, checked at pixels that must hold. Each render is also
// written as a PNG (into $PELLORA_RENDER_DIR, else "board-renders" under the working folder)
// to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_store.h"
#include "board/board_controller.h"
#include "board/board_painter.h"
#include "board/tube_painter.h"
#include "board_fixture.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"

namespace pellora {
namespace {

using testing::HostLog;
using testing::levelOf;
using testing::tapTube;

constexpr int kW = 1100;
constexpr int kH = 800;

std::string renderPath(const std::string& name) {
  const char* dir = std::getenv("PELLORA_RENDER_DIR");
  const std::filesystem::path folder = dir ? dir : "board-renders";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

// Colours within `tolerance` on every channel (alpha left out).
::testing::AssertionResult near(gfx::Color actual, gfx::Color expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance && std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual.toHex() << ", expected "
                                       << expected.toHex() << " within " << tolerance;
}

// The look's art from the program's own asset store.
struct Art {
  AssetStore store = embeddedAssets();
  gfx::PictureCache pictures{store};
  std::unique_ptr<gfx::TextEngine> text = gfx::TextEngine::create(store);
};

struct Scene {
  HostLog log;
  std::unique_ptr<BoardController> board;
  gfx::Canvas canvas;

  // `pictures`: the look's art (balls and backdrop) is loaded; else none is.
  Scene(Art& art, Level level, const char* lookId, bool pictures, double ratio = 1)
      : canvas(gfx::Canvas::image(static_cast<int>(kW * ratio), static_cast<int>(kH * ratio))) {
    const Look& look = *findLook(lookId);
    BoardHost host = testing::recordingHost(log, lookId);
    if (pictures) {
      const std::string folder = "/art/" + std::string(look.id) + "/";
      host.art = [&art, folder](std::string_view path) {
        const std::string name(path.substr(path.rfind('/') + 1));
        return art.pictures.get(folder + name);
      };
      const gfx::Picture scene = art.pictures.get(folder + "scene.webp");
      host.scene = [scene] { return scene; };
    }
    board = std::make_unique<BoardController>(std::move(level), std::move(host), look.balls,
                                              testing::testServices(), art.text.get());
    board->layout(kW, kH, 134, 84);
    canvas.scale(ratio, ratio);
  }
  // One frame: the board advances by dt, then paints.
  void frame(double dt = 0.05) {
    board->advance(dt);
    board->paint(canvas);
  }
  void runTo(double seconds) {
    for (double t = 0.05; t <= seconds + 1e-9; t += 0.05)
      frame();
  }
  gfx::Color at(double x, double y) {
    const gfx::Transform m = canvas.transform();
    return canvas.pixelAt(static_cast<int>(std::floor(x * m.a)),
                          static_cast<int>(std::floor(y * m.d)));
  }
  [[nodiscard]] double tw() const { return board->places().tw; }
  [[nodiscard]] double th() const { return board->places().th; }
  [[nodiscard]] gfx::Point rest(int k) const { return board->places().pos[k]; }
  // Centre of unit i's band in tube k, raised by `lift`; for liquid, at the gradient's light
  // stop (0.35 of the width).
  [[nodiscard]] gfx::Point unit(int k, int i, double lift = 0) const {
    const double c = unitHeight(tw(), th());
    const double x = board->balls() ? rest(k).x : rest(k).x - 0.15 * tw();
    return {x, rest(k).y - lift - 3 - (i + 0.5) * c};
  }
};

// Seven tubes in one row: pouring the 0 on top of tube 1 into tube 0 completes it.
Level liquidLevel() {
  return levelOf({{0, 0, 0}, {1, 1, 1, 0}, {2, 3, 2, 3}, {3, 2, 3, 2}, {4, 4, 4, 4}, {1}, {}}, 5);
}

// Six tubes, two rows of three in the balls look; the same first pour completes tube 0.
Level ballsLevel() {
  return levelOf({{0, 0, 0}, {1, 1, 1, 0}, {2, 3, 2, 3}, {3, 2, 3, 2}, {1}, {}}, 4);
}

TEST(BoardRender, LiquidBeforeDuringAndAfterAPour) {
  Art art;
  Scene s(art, liquidLevel(), "sort", true);
  const std::vector<gfx::Color>& palette = hostForLook(*findLook("sort")).colors;
  const double lift = 0.7 * s.tw();

  tapTube(*s.board, 1);
  s.frame();
  s.canvas.writePng(renderPath("liquid-1-before"));
  // The selected tube stands 0.7 widths higher: its bottom band shows lifted, not at rest.
  EXPECT_TRUE(near(s.at(s.unit(1, 0, lift).x, s.unit(1, 0, lift).y), shade(palette[1], 0.15), 3));
  EXPECT_TRUE(near(s.at(s.unit(2, 0).x, s.unit(2, 0).y), shade(palette[2], 0.15), 3));
  // The topmost band has its light surface line.
  const double c = unitHeight(s.tw(), s.th());
  EXPECT_TRUE(near(s.at(s.unit(2, 3).x, s.rest(2).y - 3 - 4 * c + 1), shade(palette[3], 0.35), 3));

  tapTube(*s.board, 0);
  s.runTo(0.375);  // about halfway: tilted over the target, the stream running
  ASSERT_TRUE(s.board->busy());
  s.canvas.writePng(renderPath("liquid-2-during"));
  const TubeDraw source = s.board->tubeDraws()[1];
  ASSERT_TRUE(source.stream);
  const StreamLine& line = *source.stream;
  const gfx::Point mid{(line.from.x + line.to.x) / 2, (line.from.y + line.to.y) / 2};
  EXPECT_TRUE(near(s.at(mid.x, mid.y), palette[0], 24));  // at most under a glass' sheen

  s.runTo(0.4);
  ASSERT_FALSE(s.board->busy());
  s.frame();
  s.canvas.writePng(renderPath("liquid-3-after"));
  // Tube 0 is complete: gold outline; its neighbour keeps the white one.
  const double y = s.rest(0).y - 0.5 * s.th();
  const gfx::Color gold = gfx::Color::hex("#ffe48a");
  EXPECT_TRUE(near(s.at(s.rest(0).x - s.tw() / 2, y), gold, 3));
  EXPECT_FALSE(near(s.at(s.rest(2).x - s.tw() / 2, y), gold, 40));
  // The bottom band of tube 1 is back at rest, now with three units.
  EXPECT_TRUE(near(s.at(s.unit(1, 2).x, s.unit(1, 2).y), shade(palette[1], 0.15), 3));
  // Sparks in the poured colour fly from the top of tube 0.
  ASSERT_EQ(s.board->sparks().size(), 16u);
  int sparkPixels = 0;
  for (const Spark& spark : s.board->sparks())
    if (near(s.at(spark.x, spark.y), palette[0], 40)) ++sparkPixels;
  EXPECT_GE(sparkPixels, 12);  // a few may sit over one another's edges
}

// Midway through a pour toward a tube on the left and toward one on the right: in both the
// source stands right of its target with its mouth leant over toward it, and the stream runs
// from that mouth to the target's.
TEST(BoardRender, APourMidwayLeansTowardItsTargetBothWays) {
  struct Case {
    const char* name;
    int source, target;
  };
  Art art;
  const std::vector<gfx::Color>& palette = hostForLook(*findLook("sort")).colors;
  for (const Case c : {Case{"pour-left-midway", 1, 0}, Case{"pour-right-midway", 1, 6}}) {
    SCOPED_TRACE(c.name);
    Scene s(art, liquidLevel(), "sort", true);
    tapTube(*s.board, c.source);
    tapTube(*s.board, c.target);
    ASSERT_TRUE(s.board->busy());
    s.runTo(0.375);  // about halfway
    s.canvas.writePng(renderPath(c.name));
    const TubeDraw source = s.board->tubeDraws()[static_cast<std::size_t>(c.source)];
    ASSERT_TRUE(source.stream);
    EXPECT_LT(source.angle, 0);
    EXPECT_GT(source.at.x, s.rest(c.target).x);
    // The mouth reaches past the target, so the stream runs back under the leaning tube to
    // the target's mouth: it shows in the poured colour where it comes out from under it.
    const StreamLine& line = *source.stream;
    for (const double f : {0.65, 0.75}) {
      const gfx::Point p{line.from.x + f * (line.to.x - line.from.x),
                         line.from.y + f * (line.to.y - line.from.y)};
      EXPECT_TRUE(near(s.at(p.x, p.y), palette[0], 30)) << f;
    }
    EXPECT_NEAR(line.to.y, s.rest(c.target).y - s.th(), 1e-9);
  }
}

// Painting changes nothing but pixels: with a pour midway, sparks flying and a word floating,
// a second paint without an advance between draws the very same picture and leaves every
// animation where it stood.
TEST(BoardRender, PaintingAgainWithoutAdvancingDrawsTheSamePicture) {
  Art art;
  Scene s(art, liquidLevel(), "sort", true);
  tapTube(*s.board, 1);
  tapTube(*s.board, 0);
  s.runTo(0.8);  // tube 0 completes: sparks fly
  s.board->word("Colour rush!", true);
  tapTube(*s.board, 5);
  tapTube(*s.board, 6);
  s.runTo(0.2);
  ASSERT_TRUE(s.board->busy());
  ASSERT_FALSE(s.board->sparks().empty());
  ASSERT_FALSE(s.board->words().empty());
  const double pourAt = s.board->anim()->t;
  const Spark spark = s.board->sparks().front();
  const double wordAt = s.board->words().front().t;

  gfx::Canvas again = gfx::Canvas::image(kW, kH);
  s.board->paint(again);
  EXPECT_EQ(s.board->anim()->t, pourAt);
  EXPECT_EQ(s.board->sparks().front().life, spark.life);
  EXPECT_EQ(s.board->sparks().front().y, spark.y);
  EXPECT_EQ(s.board->words().front().t, wordAt);
  int differing = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (again.pixelAt(x, y).toHex() != s.canvas.pixelAt(x, y).toHex()) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST(BoardRender, BallsBeforeDuringAndAfterAPour) {
  Art art;
  Scene s(art, ballsLevel(), "balls", true);
  ASSERT_EQ(s.board->imgs().size(), 6u);
  for (const gfx::Picture& p : s.board->imgs())
    ASSERT_FALSE(p.empty()) << "the balls look's pictures are in the asset store";
  tapTube(*s.board, 1);
  s.frame();
  s.canvas.writePng(renderPath("balls-1-before"));
  tapTube(*s.board, 0);
  s.runTo(0.375);
  s.canvas.writePng(renderPath("balls-2-during"));
  s.runTo(0.45);
  s.canvas.writePng(renderPath("balls-3-after"));
  const double y = s.rest(0).y - 0.5 * s.th();
  EXPECT_TRUE(near(s.at(s.rest(0).x - s.tw() / 2, y), gfx::Color::hex("#ffe48a"), 3));
}

TEST(BoardRender, BallsAreCirclesUntilTheirPicturesLoad) {
  Art art;
  Scene s(art, ballsLevel(), "balls", false);
  const std::vector<gfx::Color>& palette = hostForLook(*findLook("balls")).colors;
  const double lift = 0.7 * s.tw();
  tapTube(*s.board, 1);
  s.frame();
  s.canvas.writePng(renderPath("balls-circles"));
  struct Case {
    int k, i;
    double lift;
    Colour colour;
  };
  for (const Case c : {Case{0, 0, 0, 0}, Case{0, 2, 0, 0}, Case{1, 0, lift, 1}, Case{1, 3, lift, 0},
                       Case{2, 1, 0, 3}, Case{4, 0, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << "tube " << c.k << " unit " << c.i);
    const gfx::Point p = s.unit(c.k, c.i, c.lift);
    EXPECT_TRUE(near(s.at(p.x, p.y), palette[c.colour], 2));
  }
  // Beside a ball, inside the glass, the background shows through.
  const gfx::Point p = s.unit(0, 0);
  const double b = std::min(s.tw() - 8, unitHeight(s.tw(), s.th()) - 2);
  EXPECT_FALSE(near(s.at(p.x + b / 2 + 2, p.y), palette[0], 30));
}

TEST(BoardRender, BallsArePicturesOnceLoaded) {
  // Flat pictures of one colour each, so every pixel of a drawn ball is known.
  Art art;
  Scene s(art, ballsLevel(), "balls", false);
  std::vector<gfx::Picture> flat;
  const gfx::Color colours[] = {gfx::Color::rgb(200, 0, 200), gfx::Color::rgb(0, 90, 0)};
  for (gfx::Color colour : colours) {
    gfx::Canvas c = gfx::Canvas::image(128, 128);
    c.fillRect({0, 0, 128, 128}, colour);
    flat.push_back(c.toPicture());
  }
  BoardHost host = hostForLook(*findLook("balls"));
  host.art = [&flat](std::string_view path) {
    return path == "./art/t0.webp" ? flat[0] : path == "./art/t1.webp" ? flat[1] : gfx::Picture{};
  };
  s.board = std::make_unique<BoardController>(ballsLevel(), std::move(host), true,
                                              testing::testServices());
  s.board->layout(kW, kH, 134, 84);
  s.frame();
  s.canvas.writePng(renderPath("balls-flat-pictures"));
  const std::vector<gfx::Color>& palette = hostForLook(*findLook("balls")).colors;
  EXPECT_TRUE(near(s.at(s.unit(0, 0).x, s.unit(0, 0).y), colours[0], 2));
  EXPECT_TRUE(near(s.at(s.unit(1, 0).x, s.unit(1, 0).y), colours[1], 2));
  // A square picture fills its corner, where a circle would not reach.
  const double b = std::min(s.tw() - 8, unitHeight(s.tw(), s.th()) - 2);
  const gfx::Point corner{s.unit(0, 0).x - b / 2 + 1.5, s.unit(0, 0).y - b / 2 + 1.5};
  EXPECT_TRUE(near(s.at(corner.x, corner.y), colours[0], 2));
  // Colours without a picture stay circles.
  EXPECT_TRUE(near(s.at(s.unit(2, 1).x, s.unit(2, 1).y), palette[3], 2));
}

TEST(BoardRender, BackgroundAndBackdrop) {
  Art art;
  const Look& look = *findLook("potion");
  for (const bool pictures : {false, true}) {
    SCOPED_TRACE(pictures ? "with the backdrop" : "without it");
    Scene s(art, liquidLevel(), "potion", pictures);
    s.frame();
    const gfx::Color top = gfx::Color::hex(look.bg[0]);
    const gfx::Color bottom = gfx::Color::hex(look.bg[1]);
    // The top corner and the bottom edge are the gradient's ends (the backdrop is transparent
    // above its sky and ends above the bottom).
    EXPECT_TRUE(near(s.at(0, 0), top, 2));
    EXPECT_TRUE(near(s.at(kW - 1, kH - 0.5), bottom, 2));
    if (pictures) s.canvas.writePng(renderPath("potion-backdrop"));
  }
}

TEST(BoardRender, CachedBackgroundEqualsAFreshOne) {
  Art art;
  const Look& look = *findLook("sort");
  const gfx::Picture scene = art.pictures.get("/art/sort/scene.webp");
  const std::array<gfx::Color, 2> bg{gfx::Color::hex(look.bg[0]), gfx::Color::hex(look.bg[1])};
  const gfx::Color under = gfx::Color::rgb(255, 0, 255);
  struct Case {
    double ratio;
    double W, H;
    gfx::Point shift;  // a translation before the scale
  };
  const Case cases[] = {
      {1, 500, 420, {0, 0}},
      {2, 500, 420, {0, 0}},
      {1.5, 501, 421, {0, 0}},  // the board ends within a surface pixel
      {1, 480, 400, {10.5, 7.25}},
  };
  BoardPainter painter(nullptr);  // one painter throughout: each case must repaint its cache
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.ratio << ", " << c.W << " by " << c.H);
    const int pw = 520 * 2;
    const int ph = 440 * 2;
    const auto start = [&] {
      gfx::Canvas canvas = gfx::Canvas::image(pw, ph);
      canvas.clear(under);
      canvas.translate(c.shift.x, c.shift.y);
      canvas.scale(c.ratio, c.ratio);
      return canvas;
    };
    gfx::Canvas cached = start();
    gfx::Canvas fresh = start();
    painter.paintBackground(cached, c.W, c.H, bg, scene);  // makes the cache
    EXPECT_EQ(scene.keptCopies(), 0u) << "the backdrop's resampled copy goes with the cache made";
    cached.clear(under);
    painter.paintBackground(cached, c.W, c.H, bg, scene);  // uses it
    BoardPainter::paintBackgroundAfresh(fresh, c.W, c.H, bg, scene);
    int worst = 0;
    for (int y = 0; y < ph; y += 1)
      for (int x = 0; x < pw; x += (y % 7 == 0 ? 1 : 5)) {
        const gfx::Color a = cached.pixelAt(x, y);
        const gfx::Color b = fresh.pixelAt(x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(worst, 1);
    // Beyond the board the surface is left as it was.
    const gfx::Color outside = cached.pixelAt(pw - 1, ph - 1);
    EXPECT_EQ(outside.toHex(), under.toHex());
  }
}

TEST(BoardRender, WordsAreOutlinedAndFilled) {
  Art art;
  Scene s(art, liquidLevel(), "sort", false);
  s.board->word("Colour rush!", true);
  s.runTo(0.2);  // fully grown
  s.canvas.writePng(renderPath("liquid-word"));
  const gfx::Color fill = gfx::Color::hex("#ffe48a");
  const double y = 0.4 * kH - 30 * 0.2;
  const Look& look = *findLook("sort");
  const gfx::Color background =
      gfx::Color::hex(look.bg[0]).mixed(gfx::Color::hex(look.bg[1]), y / kH);
  const gfx::Color outlineOver = background.mixed(gfx::Color::rgb(40, 10, 60), 0.75);
  int fillPixels = 0, outlinePixels = 0;
  for (int x = kW / 2 - 150; x < kW / 2 + 150; ++x) {
    const gfx::Color p = s.at(x, y);
    if (near(p, fill, 4)) ++fillPixels;
    if (near(p, outlineOver, 6)) ++outlinePixels;
  }
  EXPECT_GT(fillPixels, 20);
  EXPECT_GT(outlinePixels, 10);
  // Nothing of the word far off the centre line, nor once it is gone.
  EXPECT_FALSE(near(s.at(40, y), fill, 40));
  s.runTo(1.0);
  ASSERT_TRUE(s.board->words().empty());
  s.frame();
  for (int x = kW / 2 - 150; x < kW / 2 + 150; x += 2)
    ASSERT_FALSE(near(s.at(x, y), fill, 4)) << x;
}

// Played by keys: each of the first ten tubes shows its digit under it, and the arrows' ring
// stands around its tube (lifted with it when it is picked).
TEST(BoardRender, KeyHintsUnderTheTubesAndTheRingAroundOne) {
  Art art;
  for (const char* lookId : {"sort", "balls"}) {
    SCOPED_TRACE(lookId);
    Scene s(art, std::string(lookId) == "sort" ? liquidLevel() : ballsLevel(), lookId, true);
    s.frame(0);
    const int count = static_cast<int>(s.board->places().pos.size());
    std::vector<gfx::Color> under;
    for (int k = 0; k < count; ++k)
      under.push_back(s.at(s.rest(k).x, s.rest(k).y + 20));
    const gfx::Color besideRing = s.at(s.rest(1).x - s.tw() / 2 - 5.5, s.rest(1).y - s.th() / 2);

    s.board->showKeyHints(true);
    s.board->moveKeyFocus(KeyStep::right);  // the ring shows up on tube 1
    s.board->moveKeyFocus(KeyStep::right);
    s.frame(0);
    s.canvas.writePng(renderPath(std::string(lookId) + "-keys"));
    for (int k = 0; k < count; ++k) {
      // The disc darkens the middle of the hint, the digit's white stroke lightens its side.
      const gfx::Color hint = s.at(s.rest(k).x, s.rest(k).y + 20);
      EXPECT_FALSE(near(hint, under[static_cast<std::size_t>(k)], 10)) << "tube " << k;
    }
    // The ring's white line runs 4 to 7 px outside the tube: beside it and under it.
    const gfx::Color ring = s.at(s.rest(1).x - s.tw() / 2 - 5.5, s.rest(1).y - s.th() / 2);
    EXPECT_TRUE(near(ring, gfx::Color::white(), 25)) << ring.toHex();
    EXPECT_FALSE(near(besideRing, gfx::Color::white(), 25));
    EXPECT_TRUE(near(s.at(s.rest(1).x, s.rest(1).y + 5.5), gfx::Color::white(), 25));

    s.board->tapKeyFocused();  // picked: lifted, and the ring with it
    ASSERT_EQ(s.board->sel(), 1);
    s.frame(0);
    const double lift = 0.7 * s.tw();
    EXPECT_TRUE(near(s.at(s.rest(1).x, s.rest(1).y - lift + 5.5), gfx::Color::white(), 25));
    EXPECT_FALSE(near(s.at(s.rest(1).x, s.rest(1).y + 5.5), gfx::Color::white(), 25));
    s.canvas.writePng(renderPath(std::string(lookId) + "-keys-picked"));
  }
}

TEST(BoardRender, RatioTwoDrawsTheSameBoardTwiceAsFine) {
  Art art;
  Scene one(art, liquidLevel(), "sort", true, 1);
  Scene two(art, liquidLevel(), "sort", true, 2);
  one.frame();
  two.frame();
  two.canvas.writePng(renderPath("liquid-ratio-2"));
  const std::vector<gfx::Color>& palette = hostForLook(*findLook("sort")).colors;
  for (int k = 0; k < 4; ++k) {
    const gfx::Point p = one.unit(k, 0);
    const Colour colour = liquidLevel().tubes[k][0];
    EXPECT_TRUE(near(one.at(p.x, p.y), shade(palette[colour], 0.15), 3));
    EXPECT_TRUE(near(two.at(p.x, p.y), shade(palette[colour], 0.15), 3));
  }
}

}  // namespace
}  // namespace pellora
