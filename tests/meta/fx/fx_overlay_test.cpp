// The overlay on virtual time: what `set` makes, how frames move the particles, the hidden
// window, reduced motion, the drawn pixels and the boxes it reports as changed.
#include "meta/fx/fx_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "meta/art/tile.h"

namespace pellora::meta {
namespace {

// Drives an overlay on a clock that moves only when a test advances it. A case builds an Overlay,
// calls set, advances the clock and then calls frame, so a step covers the time the test chose.
// The checks read the particle list, the sprites, a drawn canvas or the boxes from takeDamage.
// Pixel checks need a fixed order: draw, discard the boxes gathered so far, step, draw again and
// take the new boxes. Particles marked fresh are left out of before-and-after comparisons.
const Palette kWinter{"#5b8fd6", "#1c2f5c", "#dff4ff", "#9fd8ff", "#ffffff"};

// A seeded generator, so a failing case runs the same again.
UnitRandom seeded(unsigned seed) {
  // The engine sits behind a shared pointer, so copies of the returned function go on with one
  // sequence instead of each repeating it from the seed.
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

struct Overlay {
  explicit Overlay(double w = 1280, double h = 720, bool reduce = false)
      : fx(clock, reduce, seeded(7)) {
    // Sized before any test calls set; a size of 0 × 0 leaves the overlay waiting for its first
    // real one.
    fx.resize(w, h);
  }
  // Must stay declared above fx: members are built in this order, and fx takes the clock in its
  // constructor.
  ManualClock clock{1000};
  FxOverlay fx;
};

// Samples every second pixel both ways, a quarter of the canvas, and counts any alpha above 0, so
// faint pixels count too. Good for telling something from nothing, not for measuring an area.
int countOpaquePixels(gfx::Canvas& canvas) {
  int count = 0;
  for (int y = 0; y < canvas.pixelHeight(); y += 2)
    for (int x = 0; x < canvas.pixelWidth(); x += 2)
      if (canvas.pixelAt(x, y).a > 0) ++count;
  return count;
}

TEST(FxOverlay, SetFillsTheWindowWithTheKindsCount) {
  struct Case {
    double w, h;
    const char* kind;
    int particles, sprites;
  };
  // Sprites are motifs times first colours: confetti has 2 motifs in 4 colours, so 8, and leaves 1
  // motif in 3 colours.
  const Case cases[] = {
      {1280, 720, "snow", 35, 2},      {1280, 720, "sunbeams", 14, 2}, {1920, 1080, "snow", 46, 2},
      {1920, 1080, "confetti", 46, 8}, {1100, 800, "leaves", 34, 3},   {1100, 800, "bats", 34, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(int(c.w)));
    Overlay o(c.w, c.h);
    o.fx.set(c.kind, kWinter);
    EXPECT_TRUE(o.fx.shown());
    EXPECT_EQ(static_cast<int>(o.fx.particles().size()), c.particles);
    EXPECT_EQ(o.fx.spriteCount(), c.sprites);
    for (const Particle& p : o.fx.particles()) {
      // Initial particles stand anywhere in the window.
      EXPECT_GE(p.x, 0);
      EXPECT_LT(p.x, c.w);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.y, c.h);
      // k picks the sprite to draw, so it must stay below the sprite count.
      EXPECT_LT(p.k, c.sprites);
    }
  }
}

TEST(FxOverlay, AKindSetBeforeTheWindowHasASizeFillsItOnceSized) {
  Overlay o(0, 0);
  o.fx.set("snow", kWinter);
  EXPECT_TRUE(o.fx.particles().empty());
  o.fx.resize(1280, 720);
  EXPECT_EQ(o.fx.particles().size(), 35u);
  // Later resizes keep the particles as they are.
  const std::vector<Particle> kept = o.fx.particles();
  // A window of this size filled afresh would hold 46, so still having 35 shows that nothing was
  // added.
  o.fx.resize(1920, 1080);
  ASSERT_EQ(o.fx.particles().size(), kept.size());
  EXPECT_DOUBLE_EQ(o.fx.particles()[3].x, kept[3].x);
}

TEST(FxOverlay, ReducedMotionShowsNothingWhateverIsAskedFor) {
  for (const char* kind : {"snow", "petals", "sunbeams", "bats", "confetti"}) {
    SCOPED_TRACE(kind);
    Overlay o(1280, 720, true);
    o.fx.set(kind, kWinter, "snowflake", true);
    EXPECT_FALSE(o.fx.shown());
    EXPECT_EQ(o.fx.kind(), "none");
    EXPECT_TRUE(o.fx.particles().empty());
    // Time passes and a frame runs before drawing, so a step cannot bring in particles either.
    o.clock.advance(500);
    o.fx.frame();
    gfx::Canvas canvas = gfx::Canvas::image(320, 180);
    // A quarter scale fits the whole 1280 × 720 window on the 320 × 180 canvas.
    canvas.scale(0.25, 0.25);
    o.fx.draw(canvas);
    EXPECT_EQ(countOpaquePixels(canvas), 0);
    EXPECT_TRUE(o.fx.takeDamage().empty());
  }
}

TEST(FxOverlay, NoneHidesAtOnceAndAnotherKindReplacesEveryParticle) {
  Overlay o;
  o.fx.set("snow", kWinter);
  const std::vector<Particle> snow = o.fx.particles();
  o.fx.set("none", kWinter);
  EXPECT_FALSE(o.fx.shown());
  EXPECT_TRUE(o.fx.particles().empty());
  o.fx.set("bats", kWinter);
  EXPECT_EQ(o.fx.kind(), "bats");
  ASSERT_EQ(o.fx.particles().size(), snow.size());  // the same window, the same count
  // Snow falls at 18 or more, so a leftover flake could not have a speed of 10.
  for (const Particle& p : o.fx.particles())
    EXPECT_DOUBLE_EQ(p.vy, 10);  // all bats now
}

TEST(FxOverlay, FramesStepByTheClockCappedAtFiftyMilliseconds) {
  struct Case {
    Millis wait;
    double step;
  };
  // Waits are in milliseconds and steps in seconds. A wait of 10000 still moves the particles by
  // 0.05, and a wait of 0 leaves them where they are.
  for (const Case& c : {Case{16, 0.016}, Case{50, 0.05}, Case{10000, 0.05}, Case{0, 0.0}}) {
    SCOPED_TRACE(c.wait);
    Overlay o(1920, 1080);
    o.fx.set("snow", kWinter);
    o.clock.advance(c.wait);
    // A copy, which keeps the old positions while frame moves the overlay's own particles.
    const std::vector<Particle> before = o.fx.particles();
    o.fx.frame();
    const std::vector<Particle>& after = o.fx.particles();
    for (std::size_t i = 0; i < after.size(); ++i) {
      // A replaced particle starts again at an edge, so its difference from the old one says
      // nothing about the step.
      if (after[i].fresh) continue;
      // The phase grows by the step itself, which makes it the most direct reading of the time
      // used.
      EXPECT_NEAR(after[i].ph - before[i].ph, c.step, 1e-9);
      EXPECT_NEAR(after[i].y - before[i].y, before[i].vy * c.step, 1e-9);
    }
  }
}

TEST(FxOverlay, ParticlesKeepFallingAndTheCountStaysOverTime) {
  Overlay o(800, 600);
  o.fx.set("snow", kWinter);
  const std::size_t count = o.fx.particles().size();
  int replaced = 0;
  // The steps are 16 ms, so 2400 of them make 38.4 s, in which even a flake at 18 units a second
  // falls about 691 units.
  for (int frame = 0; frame < 60 * 40; ++frame) {  // 40 s at 60 frames a second
    o.clock.advance(16);
    o.fx.frame();
    for (const Particle& p : o.fx.particles()) {
      // The mark must last for one frame only: a flake has moved off −20 by the next, and a
      // lingering mark would fail the check and inflate the count.
      if (p.fresh) {
        ++replaced;
        EXPECT_DOUBLE_EQ(p.y, -20);
      }
      EXPECT_FALSE(outside(p, 800, 600));
    }
  }
  EXPECT_EQ(o.fx.particles().size(), count);
  // At 18 to 48 units a second over 630 units every particle has left at least once.
  EXPECT_GE(replaced, static_cast<int>(count));
}

TEST(FxOverlay, AHiddenWindowHoldsTheParticlesAndShowingDoesNotJump) {
  Overlay o;
  o.fx.set("petals", kWinter);
  o.clock.advance(16);
  o.fx.frame();
  const std::vector<Particle> held = o.fx.particles();
  o.fx.setWindowVisible(false);
  // These 100 frames let 10 s of clock time go by.
  for (int i = 0; i < 100; ++i) {  // frames while hidden move nothing
    o.clock.advance(100);
    o.fx.frame();
  }
  for (std::size_t i = 0; i < held.size(); ++i)
    EXPECT_DOUBLE_EQ(o.fx.particles()[i].y, held[i].y);
  o.fx.setWindowVisible(true);
  o.clock.advance(16);
  o.fx.frame();
  for (std::size_t i = 0; i < held.size(); ++i) {
    const Particle& p = o.fx.particles()[i];
    if (p.fresh) continue;
    // The first step after showing covers only the last 16 ms; the hidden 10 s would have given
    // the capped 0.05.
    EXPECT_NEAR(p.y - held[i].y, held[i].vy * 0.016, 1e-9);
  }
}

TEST(FxOverlay, DrawsItsSpritesAndReportsOldAndNewBoxes) {
  Overlay o(400, 300);
  o.fx.set("snow", kWinter);
  ASSERT_EQ(o.fx.spriteCount(), 2);
  // Each sprite is 48 × 48, the motif in the first colour somewhere near its middle.
  for (int k = 0; k < 2; ++k) {
    const gfx::Picture& sprite = o.fx.sprite(k);
    EXPECT_EQ(sprite.width(), 48);
    EXPECT_EQ(sprite.pixelAt(0, 0).a, 0);
    int painted = 0;
    // The middle 20 × 20 pixels; more than 20 of the 400 must be over half opaque.
    for (int y = 14; y < 34; ++y)
      for (int x = 14; x < 34; ++x)
        painted += sprite.pixelAt(x, y).a > 0.5 ? 1 : 0;
    EXPECT_GT(painted, 20) << k;
  }
  // Every pixel that changes from one frame to the next lies in a box the overlay reported,
  // and the boxes are small: the particles' surroundings, not the window.
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    o.fx.setPixelRatio(ratio);
    // The canvas has ratio times as many pixels each way and is scaled to match, so the overlay
    // draws in window units at both ratios.
    const auto render = [&o, ratio] {
      gfx::Canvas canvas =
          gfx::Canvas::image(static_cast<int>(400 * ratio), static_cast<int>(300 * ratio));
      canvas.scale(ratio, ratio);
      o.fx.draw(canvas);
      return canvas;
    };
    gfx::Canvas before = render();
    EXPECT_GT(countOpaquePixels(before), 0);
    // Drops the boxes from set, the ratio change and the last round, leaving those of the single
    // step below.
    static_cast<void>(o.fx.takeDamage());
    o.clock.advance(40);
    o.fx.frame();
    gfx::Canvas after = render();
    const std::vector<gfx::Rect> damage = o.fx.takeDamage();
    double area = 0;
    for (const gfx::Rect& d : damage)
      area += d.width * d.height;
    // Overlapping boxes are added twice, so the sum can only overstate the area they cover.
    EXPECT_LT(area, 0.25 * 400 * 300);
    int changed = 0;
    for (int y = 0; y < after.pixelHeight(); ++y) {
      for (int x = 0; x < after.pixelWidth(); ++x) {
        if (before.pixelAt(x, y) == after.pixelAt(x, y)) continue;
        ++changed;
        // The pixel's centre in window units: at ratio 2, pixel 101 lies at 50.75.
        const gfx::Point at{(x + 0.5) / ratio, (y + 0.5) / ratio};
        EXPECT_TRUE(
            std::ranges::any_of(damage, [at](const gfx::Rect& d) { return d.contains(at); }))
            << x << "," << y;
      }
    }
    // Without a changed pixel the loop above would have checked nothing.
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(o.fx.takeDamage().empty());  // taken once
  }
}

TEST(FxOverlay, GoldEffectsUseTheGoldenColours) {
  const auto hasColour = [](const gfx::Picture& sprite, gfx::Color want) {
    for (int y = 0; y < sprite.height(); ++y)
      for (int x = 0; x < sprite.width(); ++x) {
        const gfx::Color c = sprite.pixelAt(x, y);
        // Nearly full alpha keeps out the blended edges, and each channel may be off by less than
        // 6.
        if (c.a > 0.95 && std::abs(c.r - want.r) < 6 && std::abs(c.g - want.g) < 6 &&
            std::abs(c.b - want.b) < 6)
          return true;
      }
    return false;
  };
  Overlay plain, gold;
  plain.fx.set("stars", kWinter, "star", false);
  gold.fx.set("stars", kWinter, "star", true);
  EXPECT_TRUE(hasColour(plain.fx.sprite(0), paletteColor(kWinter.light)));
  EXPECT_FALSE(hasColour(plain.fx.sprite(0), paletteColor("#ffe48a")));
  EXPECT_TRUE(hasColour(gold.fx.sprite(0), paletteColor("#ffe48a")));
}

TEST(FxOverlay, SpritesFollowThePixelRatio) {
  Overlay o;
  o.fx.setPixelRatio(2);
  o.fx.set("snow", kWinter);
  EXPECT_EQ(o.fx.sprite(0).width(), 96);
  // Uncapped, a ratio of 3 would give 144.
  o.fx.setPixelRatio(3);  // capped
  EXPECT_EQ(o.fx.sprite(0).width(), 96);
  // A ratio set after the kind also remakes the sprites.
  o.fx.setPixelRatio(1);
  EXPECT_EQ(o.fx.sprite(0).width(), 48);
}

}  // namespace
}  // namespace pellora::meta
