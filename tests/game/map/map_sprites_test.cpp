/*
 * Tests how map pieces are painted once into sprites and then copied to the canvas. A pen joins a
 * canvas to a cache that outlives it: it looks for a piece's sprite by name, has it painted if
 * absent, and copies it to a whole device pixel. This works only while the canvas has a plain
 * uniform scale; otherwise pieces are painted directly and the cache stays empty. The cache holds
 * sprites of one ratio at a time and drops unused ones at the end of a frame.
 */
#include "game/map/map_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pellora::map {
namespace {

using gfx::Color;

TEST(MapSprites, PixelGridOnlyForAPlainScaleAndMove) {
  struct Case {
    const char* what;
    void (*setUp)(gfx::Canvas&);
    std::optional<double> ratio;
  };
  // Both axes need the same positive factor and no rotation. Mirroring by (-1, -1) has equal
  // factors and still gives no grid, as the ratio would be negative.
  const Case cases[] = {
      {"identity", [](gfx::Canvas&) {}, 1.0},
      {"ratio 2", [](gfx::Canvas& c) { c.scale(2, 2); }, 2.0},
      {"moved", [](gfx::Canvas& c) { c.translate(10, 5), c.scale(1.5, 1.5); }, 1.5},
      {"stretched", [](gfx::Canvas& c) { c.scale(2, 1); }, std::nullopt},
      {"turned", [](gfx::Canvas& c) { c.rotate(0.1); }, std::nullopt},
      {"mirrored", [](gfx::Canvas& c) { c.scale(-1, -1); }, std::nullopt},
  };
  for (const Case& c : cases) {
    gfx::Canvas canvas = gfx::Canvas::image(10, 10);
    c.setUp(canvas);
    const auto grid = pixelGrid(canvas);
    ASSERT_EQ(grid.has_value(), c.ratio.has_value()) << c.what;
    if (grid) {
      EXPECT_DOUBLE_EQ(grid->ratio, *c.ratio) << c.what;
    }
  }
}

// A 10 × 10 logical square, anchored at its centre.
void square(gfx::Canvas& c) {
  c.fillRect({-5, -5, 10, 10}, Color::rgb(255, 0, 0));
}
constexpr gfx::Rect kSquare{-5, -5, 10, 10};

TEST(MapSprites, PenCopiesTheSpriteToTheAnchorsNearestDevicePixel) {
  for (double ratio : {1.0, 2.0}) {
    gfx::Canvas canvas = gfx::Canvas::image(100, 100);
    canvas.scale(ratio, ratio);
    SpriteCache cache;
    SpritePen pen(canvas, cache);
    pen.piece("square", kSquare, {20.2, 30.4}, square);
    // The square covers device pixels round(anchor) - 5 ratio up to, not including, + 5 ratio.
    const int cx = static_cast<int>(std::lround(20.2 * ratio));
    // Rounding happens after scaling: at ratio 2 the anchor 30.4 becomes 60.8 and lands on row 61,
    // not on twice the rounded 30.
    const int cy = static_cast<int>(std::lround(30.4 * ratio));
    const int half = static_cast<int>(5 * ratio);
    EXPECT_EQ(canvas.pixelAt(cx - half, cy - half).toHex(), "#ff0000") << ratio;
    EXPECT_EQ(canvas.pixelAt(cx + half - 1, cy + half - 1).toHex(), "#ff0000") << ratio;
    // One pixel beyond either edge must stay fully transparent, which shows that the copy is not
    // smeared over neighbouring pixels.
    EXPECT_EQ(canvas.pixelAt(cx + half, cy).a, 0) << ratio;
    EXPECT_EQ(canvas.pixelAt(cx - half - 1, cy).a, 0) << ratio;
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.ratio(), ratio);
  }
}

TEST(MapSprites, EachSpriteIsPaintedOnceAndANewRatioStartsOver) {
  gfx::Canvas canvas = gfx::Canvas::image(100, 100);
  SpriteCache cache;
  // Counts runs of the paint callback, which tells a fresh painting from a copy; the canvas alone
  // would look the same.
  int painted = 0;
  auto counting = [&painted](gfx::Canvas& c) {
    ++painted;
    square(c);
  };
  {
    SpritePen pen(canvas, cache);
    for (int i = 0; i < 5; ++i)
      pen.piece("a", kSquare, {10.0 * i, 10}, counting);
    pen.piece("b", kSquare, {50, 50}, counting);
  }
  // Six pieces were drawn but only two names used, so the callback ran once for "a" and once for
  // "b".
  EXPECT_EQ(painted, 2);
  canvas.scale(2, 2);
  SpritePen pen(canvas, cache);
  pen.piece("a", kSquare, {10, 10}, counting);
  // "a" is painted again, since its sprite for ratio 1 has too few pixels for ratio 2.
  EXPECT_EQ(painted, 3);
  EXPECT_EQ(cache.size(), 1u);  // "b" was made at the old ratio
}

// A piece drawn from its sprite alone lands on the same pixels as piece() draws it, and one
// outside the clip counts as skipped; before the sprite is made, or off the pixel grid, the
// caller is told to make it.
TEST(MapSprites, ACachedPieceDrawsLikeTheFirstAndOnlyOnceMade) {
  for (double ratio : {1.0, 2.0}) {
    SpriteCache cache;
    gfx::Canvas first = gfx::Canvas::image(100, 100);
    first.scale(ratio, ratio);
    {
      SpritePen pen(first, cache);
      // The cache is still empty, so this draws nothing and the caller has to follow with piece(),
      // which brings the bounds and the paint callback.
      EXPECT_FALSE(pen.cachedPiece("square", {20.2, 30.4})) << ratio;
      pen.piece("square", kSquare, {20.2, 30.4}, square);
    }
    gfx::Canvas again = gfx::Canvas::image(100, 100);
    again.scale(ratio, ratio);
    SpritePen pen(again, cache);
    EXPECT_TRUE(pen.cachedPiece("square", {20.2, 30.4})) << ratio;
    EXPECT_FALSE(pen.skippedAny());
    for (int y = 0; y < again.pixelHeight(); ++y)
      for (int x = 0; x < again.pixelWidth(); ++x)
        ASSERT_EQ(again.pixelAt(x, y), first.pixelAt(x, y)) << ratio << " at " << x << "," << y;

    gfx::Canvas clipped = gfx::Canvas::image(100, 100);
    clipped.scale(ratio, ratio);
    clipped.beginPath();
    clipped.rect({60, 60, 10, 10});
    clipped.clip();
    SpritePen outside(clipped, cache);
    // True means that the piece needs no further work, not that pixels were drawn: the square
    // spans 15 to 25 across, well outside the clip at 60 to 70. skippedAny() tells the two apart.
    EXPECT_TRUE(outside.cachedPiece("square", {20.2, 30.4})) << ratio;
    EXPECT_TRUE(outside.skippedAny()) << ratio;
    EXPECT_EQ(clipped.pixelAt(static_cast<int>(20 * ratio), static_cast<int>(30 * ratio)).a, 0);
  }
  gfx::Canvas stretched = gfx::Canvas::image(100, 100);
  stretched.scale(1, 2);
  SpriteCache cache;
  SpritePen pen(stretched, cache);
  EXPECT_FALSE(pen.cachedPiece("square", {20, 20}));
}

TEST(MapSprites, WithoutAPixelGridPiecesArePaintedInPlace) {
  gfx::Canvas canvas = gfx::Canvas::image(100, 100);
  canvas.scale(1, 2);
  SpriteCache cache;
  SpritePen pen(canvas, cache);
  pen.piece("square", kSquare, {20, 20}, square);
  EXPECT_EQ(cache.size(), 0u);
  // The square spans logical rows 15 to 25, which the vertical scale of 2 turns into pixel rows 30
  // up to, not including, 50. Row 31 is therefore inside and row 51 outside.
  EXPECT_EQ(canvas.pixelAt(20, 31).toHex(), "#ff0000");  // 10 logical rows are 20 pixels tall
  EXPECT_EQ(canvas.pixelAt(20, 51).a, 0);
}

TEST(MapSprites, CacheKeepsWhatTheLastFrameUsedOnceItGrowsLarge) {
  SpriteCache cache;
  auto none = [](gfx::Canvas&) {};
  for (std::size_t i = 0; i < SpriteCache::kKeep; ++i)
    cache.make("old" + std::to_string(i), 1, kSquare, none);
  // Closes the frame in which all these sprites were made, so from here on they count as old
  // unless looked up again.
  cache.endFrame();
  EXPECT_EQ(cache.size(), SpriteCache::kKeep);  // not over the limit: all kept

  // find() also marks the sprite as used, so this lookup is what saves "old7" below.
  ASSERT_NE(cache.find("old7", 1), nullptr);  // used again in this frame
  cache.make("new", 1, kSquare, none);
  cache.endFrame();
  // "new" brought the count to kKeep + 1, over the limit, so everything not made or found in this
  // frame went. Only "old7" and "new" are left.
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_NE(cache.find("old7", 1), nullptr);
  EXPECT_NE(cache.find("new", 1), nullptr);
  EXPECT_EQ(cache.find("old8", 1), nullptr);
}

}  // namespace
}  // namespace pellora::map
