// The splash as it is really drawn: a headless start rendered to pixels and a PNG file. Most
// cases run the boot with its stand-in parts, so that nothing but the page colour lies under
// the splash; one runs the whole game to see that the splash hides it until it fades.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "app/boot/ports.h"
#include "app/frame/frame_math.h"
#include "app/headless/headless_game.h"
#include "app/splash/splash_layer.h"
#include "gfx/pixels.h"
#include "gfx/text.h"

namespace pellora::app {
namespace {

const gfx::Color kBackground = gfx::Color::rgb(0x13, 0x18, 0x24);

bool near(gfx::Color a, gfx::Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// `colour` at `opacity` over the page background.
gfx::Color over(gfx::Color colour, double opacity) {
  return kBackground.mixed(colour, opacity);
}

// A headless game whose surface only ever shows the page colour.
HeadlessGame::Options splashOnly(ScreenSize screen = {}) {
  HeadlessGame::Options options;
  options.parts = BootParts{};
  options.screen = screen;
  return options;
}

// Rows holding anything but background, grouped into runs split by empty rows.
struct Band {
  int top = 0, bottom = 0;  // half-open
  int left = 0, right = 0;
};
std::vector<Band> inkBands(gfx::Canvas& frame) {
  std::vector<Band> bands;
  bool inBand = false;
  for (int y = 0; y < frame.pixelHeight(); ++y) {
    int left = frame.pixelWidth(), right = -1;
    for (int x = 0; x < frame.pixelWidth(); ++x) {
      if (!near(frame.pixelAt(x, y), kBackground, 2)) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    }
    if (right < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.push_back({y, y, left, right});
    Band& band = bands.back();
    band.bottom = y + 1;
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
    inBand = true;
  }
  return bands;
}

// Columns in rows [top, bottom) where a pixel is near `colour`.
std::vector<int> columnsOf(gfx::Canvas& frame, const Band& band, gfx::Color colour) {
  std::vector<int> xs;
  for (int y = band.top; y < band.bottom; ++y) {
    for (int x = band.left; x < band.right; ++x) {
      if (near(frame.pixelAt(x, y), colour, 8)) xs.push_back(x);
    }
  }
  return xs;
}

TEST(SplashRender, At1300msTheFadingSplashShowsLogoAndLineCentredOnThePageColour) {
  HeadlessGame game(splashOnly());
  game.advance(1300);
  game.resize({1100, 800, 2});
  gfx::Canvas frame = game.render();
  ASSERT_EQ(frame.pixelWidth(), 2200);
  ASSERT_EQ(frame.pixelHeight(), 1600);
  // The fading page colour over the page colour: the same, give or take Cairo's rounding.
  for (auto [x, y] : {std::pair{0, 0}, {2199, 0}, {0, 1599}, {2199, 1599}, {1100, 40}, {40, 800}}) {
    EXPECT_TRUE(near(frame.pixelAt(x, y), kBackground, 1)) << x << "," << y;
  }

  const std::vector<Band> bands = inkBands(frame);
  ASSERT_GE(bands.size(), 2u) << "a logo and a line of text below it";
  const Band& line = bands.back();
  Band logo = bands.front();
  for (std::size_t i = 1; i + 1 < bands.size(); ++i) {
    logo.bottom = bands[i].bottom;
    logo.left = std::min(logo.left, bands[i].left);
    logo.right = std::max(logo.right, bands[i].right);
  }
  EXPECT_NEAR(line.left + line.right, 2200, 6) << "the line is centred across the window";
  EXPECT_NEAR(logo.left + logo.right, 2200, 60) << "so is the logo (its sparkle sits off-centre)";
  // The logo: at most 340 logical pixels wide, well more than the line of 15 px text.
  EXPECT_LE(logo.right - logo.left, 340 * 2);
  EXPECT_GE(logo.right - logo.left, 200 * 2);
  EXPECT_GE(logo.bottom - logo.top, 40 * 2);
  EXPECT_GE(line.top - logo.bottom, 18 * 2) << "18 px below the logo";
  EXPECT_LE(line.top - logo.bottom, 40 * 2);
  // 15 px capitals: the ink is roughly cap height, without descenders.
  EXPECT_GE(line.bottom - line.top, 8 * 2);
  EXPECT_LE(line.bottom - line.top, 16 * 2);
  const double whole = (logo.top + line.bottom) / 2.0;
  EXPECT_NEAR(whole, 800, 30) << "the column sits in the middle";

  // 100 ms into the fade the splash is at 1 - 100/450 of its colour.
  const double opacity = splashOpacity(100);
  const std::vector<int> maker = columnsOf(frame, line, over(gfx::Color::hex("#98a2b3"), opacity));
  const std::vector<int> author = columnsOf(frame, line, over(gfx::Color::hex("#5cbde0"), opacity));
  ASSERT_GT(maker.size(), 40u) << "\"a brenvo game\" in grey";
  ASSERT_GT(author.size(), 40u) << "\"by norbeck\" in blue";
  EXPECT_LT(*std::max_element(maker.begin(), maker.end()),
            *std::min_element(author.begin(), author.end()))
      << "the maker's words come first";
  EXPECT_TRUE(columnsOf(frame, line, gfx::Color::hex("#5cbde0")).empty())
      << "nothing at full strength while fading";
}

TEST(SplashRender, BeforeFadingTheLineHasItsFullColoursOnThePageColour) {
  HeadlessGame game(splashOnly());
  game.advance(600);
  gfx::Canvas frame = game.render();
  EXPECT_EQ(frame.pixelAt(0, 0), kBackground);
  EXPECT_EQ(frame.pixelAt(1099, 799), kBackground);
  const std::vector<Band> bands = inkBands(frame);
  ASSERT_GE(bands.size(), 2u);
  EXPECT_GT(columnsOf(frame, bands.back(), gfx::Color::hex("#98a2b3")).size(), 20u);
  EXPECT_GT(columnsOf(frame, bands.back(), gfx::Color::hex("#5cbde0")).size(), 20u);
}

TEST(SplashRender, OnceGoneOnlyThePageColourRemains) {
  struct Case {
    const char* debug;
    Millis faint, gone;  // nearly faded out; taken away
  };
  for (const Case& c : {Case{nullptr, 1600, 1700}, Case{"1", 40, 50}}) {
    MemoryStore store;
    if (c.debug != nullptr) store.set(kDebugKey, c.debug);
    HeadlessGame::Options options = splashOnly({700, 560, 1});
    options.store = &store;
    HeadlessGame game(std::move(options));
    game.advance(c.faint);
    gfx::Canvas before = game.render();
    EXPECT_FALSE(inkBands(before).empty()) << c.faint << " ms: still there";
    game.advance(c.gone - c.faint);
    gfx::Canvas after = game.render();
    EXPECT_TRUE(inkBands(after).empty()) << c.gone << " ms: gone";
    EXPECT_EQ(after.pixelAt(350, 280), kBackground);
  }
}

TEST(SplashRender, HidesTheWholeGameUntilItFades) {
  HeadlessGame game;  // the game's own parts: the map and its HUD lie under the splash
  game.loadPictures();
  game.advance(1199);
  gfx::Canvas covered = game.render();
  const std::vector<Band> bands = inkBands(covered);
  ASSERT_GE(bands.size(), 2u);
  for (int y = 0; y < covered.pixelHeight(); y += 7) {
    for (int x = 0; x < covered.pixelWidth(); x += 7) {
      const bool inColumn = y >= bands.front().top && y < bands.back().bottom;
      if (!inColumn) {
        ASSERT_EQ(covered.pixelAt(x, y), kBackground) << x << "," << y;
      }
    }
  }
  game.advance(600);
  gfx::Canvas shown = game.render();
  int differing = 0;
  for (int y = 0; y < shown.pixelHeight(); y += 10) {
    for (int x = 0; x < shown.pixelWidth(); x += 10)
      differing += shown.pixelAt(x, y) != kBackground;
  }
  EXPECT_GT(differing, 1000) << "once the splash is gone the game shows";
}

// The window shows the splash alone before the game exists; the game's first frame must be
// the same picture, or the splash would jump as the game takes over.
TEST(SplashRender, TheSplashShownBeforeTheGameIsTheGamesFirstFrame) {
  const AssetStore assets = embeddedAssets();
  const SteadyClock clock;
  const ScreenSize screens[] = {{1100, 800, 1}, {1100, 800, 2}, {420, 900, 1.5}, {2000, 700, 3}};
  for (const ScreenSize& screen : screens) {
    HeadlessGame::Options options;
    options.screen = screen;
    HeadlessGame game(options);  // the game's own parts: the map and its HUD under the splash
    game.advance(1);
    ASSERT_NE(game.window(), nullptr) << "the first frame ran";
    gfx::Canvas first = game.render();

    gfx::Canvas alone = gfx::opaqueCanvas(first.pixelWidth(), first.pixelHeight());
    SplashLayer splash(clock, loadSplashPictures(assets));
    paintSplashAlone(alone, splash, {screen.width, screen.height}, screen.ratio);

    int differing = 0;
    for (int y = 0; y < first.pixelHeight(); ++y) {
      for (int x = 0; x < first.pixelWidth(); ++x)
        differing += first.pixelAt(x, y) != alone.pixelAt(x, y);
    }
    EXPECT_EQ(differing, 0) << screen.width << "x" << screen.height << " at " << screen.ratio;
  }
}

// The line's pictures are drawn when the game is built; they must be the game's own text as
// its engine draws it, or the splash would show another font, size or colour than the game.
TEST(SplashRender, TheLinesPicturesAreTheGamesTextAsItsEngineDrawsIt) {
  const AssetStore assets = embeddedAssets();
  const std::unique_ptr<gfx::TextEngine> text = gfx::TextEngine::create(assets);
  ASSERT_TRUE(text->hasFredoka(splashFont().weight));
  const SplashPictures built = loadSplashPictures(assets);
  const std::pair<const gfx::Picture*, double> cases[] = {{&built.line, 1}, {&built.line2x, 2}};
  for (const auto& [picture, ratio] : cases) {
    const gfx::Picture drawn = drawSplashLine(*text, ratio);
    ASSERT_FALSE(picture->empty()) << ratio;
    ASSERT_EQ(picture->width(), drawn.width()) << ratio;
    ASSERT_EQ(picture->height(), drawn.height()) << ratio;
    // Packed as lossless WebP in straight colours and premultiplied again when decoded, then
    // read back here in straight colours: within two steps of 255.
    auto premultiplied = [](gfx::Color c, std::uint8_t channel) { return channel * c.a; };
    int differing = 0, inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const gfx::Color a = picture->pixelAt(x, y), b = drawn.pixelAt(x, y);
        inked += b.a > 0;
        differing += std::abs(a.a - b.a) * 255 > 2 ||
                     std::abs(premultiplied(a, a.r) - premultiplied(b, b.r)) > 2 ||
                     std::abs(premultiplied(a, a.g) - premultiplied(b, b.g)) > 2 ||
                     std::abs(premultiplied(a, a.b) - premultiplied(b, b.b)) > 2;
      }
    }
    EXPECT_EQ(differing, 0) << "at ratio " << ratio;
    EXPECT_GT(inked, 200 * ratio * ratio) << "the line is drawn";
    // The clear room all round: the ink stays inside the picture.
    for (int x = 0; x < drawn.width(); ++x) {
      EXPECT_EQ(drawn.pixelAt(x, 0).a, 0) << x;
      EXPECT_EQ(drawn.pixelAt(x, drawn.height() - 1).a, 0) << x;
    }
    for (int y = 0; y < drawn.height(); ++y) {
      EXPECT_EQ(drawn.pixelAt(0, y).a, 0) << y;
      EXPECT_EQ(drawn.pixelAt(drawn.width() - 1, y).a, 0) << y;
    }
  }
}

// A picture missing from the game's files leaves its part out, or the other size stands in;
// what is left stays centred and nothing fails.
TEST(SplashRender, AMissingPictureLeavesItsPartOutAndTheRestCentred) {
  const SplashPictures all = loadSplashPictures(embeddedAssets());
  ASSERT_FALSE(all.logo.empty() || all.logo2x.empty() || all.line.empty() || all.line2x.empty());
  struct Case {
    const char* name;
    gfx::Picture SplashPictures::*dropped[2];
    bool logo, line;  // still shown
  };
  const Case cases[] = {
      {"nothing", {nullptr, nullptr}, true, true},
      {"the line", {&SplashPictures::line, nullptr}, true, false},
      {"the logo", {&SplashPictures::logo, nullptr}, false, true},
      {"both", {&SplashPictures::logo, &SplashPictures::line}, false, false},
      {"the doubles", {&SplashPictures::logo2x, &SplashPictures::line2x}, true, true},
  };
  const SteadyClock clock;
  for (const Case& c : cases) {
    SplashPictures pictures = all;
    for (gfx::Picture SplashPictures::*member : c.dropped) {
      if (member != nullptr) pictures.*member = gfx::Picture{};
    }
    SplashLayer splash(clock, pictures);
    gfx::Canvas frame = gfx::opaqueCanvas(2200, 1600);
    paintSplashAlone(frame, splash, {1100, 800}, 2);
    const std::vector<Band> bands = inkBands(frame);
    if (!c.logo && !c.line) {
      EXPECT_TRUE(bands.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(bands.empty()) << c.name;
    const int top = bands.front().top, bottom = bands.back().bottom;
    EXPECT_NEAR((top + bottom) / 2.0, 800, 30) << c.name << ": the column in the middle";
    const Band& last = bands.back();
    // The line: a short band at the bottom in both of its colours.
    const bool lineShown = last.bottom - last.top <= 16 * 2 &&
                           !columnsOf(frame, last, gfx::Color::hex("#98a2b3")).empty() &&
                           !columnsOf(frame, last, gfx::Color::hex("#5cbde0")).empty();
    EXPECT_EQ(lineShown, c.line) << c.name;
    if (c.line) {
      EXPECT_NEAR(last.left + last.right, 2200, 6) << c.name << ": centred across";
    }
    EXPECT_EQ(bottom - top > 40 * 2, c.logo) << c.name << ": the logo's height above it";
  }
}

// The program hands the game the splash's pictures it decoded for the window's first frame;
// the game shows those and decodes none of its own.
TEST(SplashRender, TheGameShowsTheSplashPicturesItIsHanded) {
  const gfx::Color red = gfx::Color::rgb(230, 20, 20);
  SplashPictures handed;
  handed.logo = gfx::pictureFromRows(100, 50, [](int, std::span<std::uint32_t> row) {
    std::fill(row.begin(), row.end(), 0xffe61414u);
  });
  ASSERT_FALSE(handed.logo.empty());
  HeadlessGame::Options options = splashOnly({1100, 800, 1});
  options.splashPictures = handed;
  HeadlessGame game(std::move(options));
  game.advance(1);
  gfx::Canvas frame = game.render();
  // A 100 × 50 logo shown 340 wide, alone in the middle: no line, so no gap below it.
  EXPECT_EQ(frame.pixelAt(550, 400), red);
  EXPECT_EQ(frame.pixelAt(550 - 165, 400 - 80), red);
  EXPECT_EQ(frame.pixelAt(550, 400 + 90), kBackground);
  const std::vector<Band> bands = inkBands(frame);
  ASSERT_EQ(bands.size(), 1u) << "the handed logo alone, without the embedded line";
  EXPECT_EQ(bands.front().right - bands.front().left, 340);
  EXPECT_EQ(bands.front().bottom - bands.front().top, 170);
}

TEST(SplashRender, WritesTheFrameAsAPngOfTheRequestedSize) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("pellora-splash-" + std::to_string(::getpid()) + ".png");
  HeadlessGame game;
  game.advance(1300);
  ASSERT_TRUE(game.renderPng(file.string(), {1100, 800, 2}));
  cairo_surface_t* read = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 2200);
  EXPECT_EQ(cairo_image_surface_get_height(read), 1600);
  cairo_surface_destroy(read);
  std::filesystem::remove(file);
  EXPECT_FALSE(game.renderPng("/nonexistent-folder/x.png")) << "a failed write is reported";
}

}  // namespace
}  // namespace pellora::app
