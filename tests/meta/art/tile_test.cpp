// Tiles checked at pixels that must hold, and the contact sheet of every motif and of the
// tiles of every catalogue item and season (96 × 96 at ratio 2), written as PNGs (into
// $PELLORA_RENDER_DIR, else "meta-renders" under the working folder) to be looked at.
#include "meta/art/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/asset_store.h"
#include "gfx/text.h"
#include "meta/art/motif.h"
#include "meta/catalogue.h"

namespace pellora::meta {
namespace {

using gfx::Canvas;
using gfx::Color;

const Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

::testing::AssertionResult near(Color got, Color want, int tolerance = 4) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) < 0.02)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << got.toHex() << "/" << got.a << ", expected " << want.toHex() << "/" << want.a;
}

// The gradient's colour at a pixel centre of a w × w tile, from base at (0, 0) to deep at (w, w).
Color gradientAt(const Palette& p, double x, double y, double w) {
  const double t = std::clamp((x + 0.5 + y + 0.5) / (2 * w), 0.0, 1.0);
  return paletteColor(p.base).mixed(paletteColor(p.deep), t);
}

TEST(Tiles, FillARoundedSquareWithTheGradientAndDrawTheMotifInTheMiddle) {
  Canvas tile = paintTile(96, 96, 1, kWinter, "star", "season");
  EXPECT_EQ(tile.pixelAt(95, 95).a, 0) << "the corner is rounded off";
  EXPECT_GT(tile.pixelAt(0, 0).a, 0.1) << "the faint motif at the corner is not clipped";
  EXPECT_TRUE(near(tile.pixelAt(60, 20), gradientAt(kWinter, 60, 20, 96)));
  EXPECT_TRUE(near(tile.pixelAt(48, 48), paletteColor(kWinter.accent))) << "colour B in the middle";
  EXPECT_TRUE(near(tile.pixelAt(48, 26), paletteColor(kWinter.light))) << "colour A, the top point";
}

TEST(Tiles, DrawSixFaintMotifsInTheLightColour) {
  Canvas tile = paintTile(100, 100, 1, kWinter, "confetti", "season");
  // The faint confetti at (0.74w, 0.22h): light at alpha 0.18 over the gradient.
  const Color under = gradientAt(kWinter, 74, 22, 100);
  EXPECT_TRUE(near(tile.pixelAt(74, 22), under.mixed(paletteColor(kWinter.light), 0.18)));
  EXPECT_TRUE(near(tile.pixelAt(11, 83),
                   gradientAt(kWinter, 11, 83, 100).mixed(paletteColor(kWinter.light), 0.18)));
  EXPECT_TRUE(near(tile.pixelAt(30, 70), gradientAt(kWinter, 30, 70, 100))) << "between them";
}

// The tile as the plain steps draw it: the canvas' own gradient, the faint motifs one by one.
Canvas plainTile(double ratio, const Palette& p, std::string_view motif) {
  Canvas c = Canvas::image(int(96 * ratio), int(96 * ratio));
  c.scale(ratio, ratio);
  c.beginPath();
  c.roundRect({0, 0, 96, 96}, 0.16 * 96);
  c.fill(gfx::Gradient::linear({0, 0}, {96, 96},
                               {{0, paletteColor(p.base)}, {1, paletteColor(p.deep)}}));
  c.setGlobalAlpha(0.18);
  for (int k = 0; k < 6; ++k)
    drawMotif(c, motif, ((37 * k) % 100) / 100.0 * 96, ((61 * k) % 100) / 100.0 * 96, 0.12 * 96,
              paletteColor(p.light), paletteColor(p.light));
  c.setGlobalAlpha(1);
  drawMotif(c, motif, 48, 48, 0.3 * 96, paletteColor(p.light), paletteColor(p.accent));
  return c;
}

TEST(Tiles, LookAsIfEveryStepWereDrawnPlainly) {
  for (const Season& s : builtinSeasonsFile().seasons)
    for (double ratio : {1.0, 2.0}) {
      Canvas tile = paintTile(96, 96, ratio, s.palette, s.motif, "season");
      Canvas plain = plainTile(ratio, s.palette, s.motif);
      long long total = 0;
      int worst = 0;
      for (int y = 0; y < tile.pixelHeight(); ++y)
        for (int x = 0; x < tile.pixelWidth(); ++x) {
          const Color a = tile.pixelAt(x, y), b = plain.pixelAt(x, y);
          if (a.a < 0.5 && b.a < 0.5) continue;  // the faint corner motif outside the square
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          total += d;
          worst = std::max(worst, d);
        }
      const double mean = double(total) / (tile.pixelWidth() * tile.pixelHeight());
      // Within a level on average; the faint copies land on sub-pixel places by resampling,
      // which may move a thin faint line's edge by part of its own faint contrast (0.18 × 255).
      EXPECT_LT(mean, 1.0) << s.id << " at ratio " << ratio;
      EXPECT_LE(worst, 40) << s.id << " at ratio " << ratio;
    }
}

TEST(Tiles, OnlyDeluxeTilesHaveTheGoldFrame) {
  const Color gold = Color::rgb(0xff, 0xe4, 0x8a);
  for (const char* style : {"season", "night", "deluxe", "shop"}) {
    Canvas tile = paintTile(96, 96, 1, kWinter, "star", style);
    const bool framed = std::string(style) == "deluxe";
    EXPECT_EQ(static_cast<bool>(near(tile.pixelAt(60, 3), gold)), framed) << style;
    EXPECT_EQ(static_cast<bool>(near(tile.pixelAt(92, 60), gold)), framed) << style;
  }
}

TEST(Tiles, AnUnknownMotifLeavesTheGradientOnly) {
  Canvas tile = paintTile(96, 96, 1, kWinter, "kite", "season");
  for (int y = 8; y < 96; y += 8)
    for (int x = 8; x < 96; x += 8)
      ASSERT_TRUE(near(tile.pixelAt(x, y), gradientAt(kWinter, x, y, 96))) << x << "," << y;
}

TEST(Tiles, ArePaintedAtTheRatioCappedAtTwo) {
  EXPECT_EQ(paintTile(96, 96, 2, kWinter, "sun", "season").pixelWidth(), 192);
  EXPECT_EQ(paintTile(96, 96, 3, kWinter, "sun", "season").pixelWidth(), 192);
  EXPECT_EQ(paintTile(56, 56, 1.5, kWinter, "sun", "season").pixelHeight(), 84);
  Canvas sharp = paintTile(96, 96, 2, kWinter, "star", "season");
  EXPECT_TRUE(near(sharp.pixelAt(96, 96), paletteColor(kWinter.accent)));
}

TEST(Tiles, AColourTheDataLacksDrawsNothing) {
  Palette missing = kWinter;
  missing.accent = "";
  Canvas tile = paintTile(96, 96, 1, missing, "star", "season");
  EXPECT_TRUE(near(tile.pixelAt(48, 48), paletteColor(kWinter.light))) << "colour A shows through";
}

std::string renderPath(const std::string& name) {
  const char* dir = std::getenv("PELLORA_RENDER_DIR");
  const std::filesystem::path folder = dir ? dir : "meta-renders";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

// One labelled cell of the sheet.
void label(gfx::TextEngine& text, Canvas& sheet, const std::string& line, double x, double y) {
  gfx::TextStyle style;
  style.font.size = 10;
  style.paint.fill = Color::rgb(220, 226, 240);
  style.align = gfx::TextAlign::Center;
  style.baseline = gfx::TextBaseline::Top;
  text.draw(sheet, line, {x, y}, style);
}

TEST(ContactSheet, ShowsEveryMotifAndTheTileOfEveryItemAndSeason) {
  const AssetStore store = embeddedAssets();
  const auto text = gfx::TextEngine::create(store);
  ASSERT_NE(text, nullptr);
  const auto items = buildCatalogue(gameSlots(), builtinSeasonsFile().seasons);
  constexpr double kRatio = 2, kTile = 96, kCell = 112, kLabel = 26;
  constexpr int kColumns = 10;
  const int tiles = static_cast<int>(items.size() + builtinSeasonsFile().seasons.size());
  const int motifRows = 2;
  const int rows = motifRows + (tiles + kColumns - 1) / kColumns;
  Canvas sheet = Canvas::image(static_cast<int>(kColumns * kCell * kRatio),
                               static_cast<int>(rows * (kCell + kLabel) * kRatio));
  sheet.clear(Color::rgb(24, 28, 40));
  sheet.scale(kRatio, kRatio);

  // Motifs, large, in light on dark and in two colours, with the names.
  const auto names = motifNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const double cx = (i % 7) * (kCell * kColumns / 7) + kCell * kColumns / 14;
    const double cy = (i / 7) * (kCell + kLabel) + kCell / 2;
    drawMotif(sheet, names[i], cx, cy, 34, Color::rgb(255, 214, 120), Color::rgb(90, 200, 255));
    label(*text, sheet, std::string(names[i]), cx, cy + 48);
  }

  // Tiles: every season in "season" style, then every catalogue item.
  int cell = 0;
  const auto place = [&](const Palette& p, const std::string& motif, const std::string& style,
                         const std::string& name) {
    const double x = (cell % kColumns) * kCell + (kCell - kTile) / 2;
    const double y = (motifRows + cell / kColumns) * (kCell + kLabel) + 8;
    Canvas tile = paintTile(kTile, kTile, kRatio, p, motif, style);
    sheet.drawPicture(tile.toPicture(), {x, y, kTile, kTile});
    label(*text, sheet, name, x + kTile / 2, y + kTile + 3);
    label(*text, sheet, style, x + kTile / 2, y + kTile + 14);
    ++cell;
  };
  for (const Season& s : builtinSeasonsFile().seasons)
    place(s.palette, s.motif, "season", "motif:" + s.id);
  for (const CatalogueItem& item : items)
    place(item.palette, item.motif, item.style, item.id);

  ASSERT_TRUE(sheet.writePng(renderPath("motifs-and-tiles")));
  EXPECT_EQ(cell, 89);
}

}  // namespace
}  // namespace pellora::meta
