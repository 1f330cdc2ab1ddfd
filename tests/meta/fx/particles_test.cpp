// The particles' rules on their own: how many a window holds, how one is made on given random
// numbers, how they move and when one is replaced.
#include "meta/fx/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace pellora::meta {
namespace {

// Random numbers from a list, then the last one again.
struct Scripted {
  // Must hold at least one number, since a call reads the front without asking whether it is
  // there.
  std::deque<double> values;
  double operator()() {
    const double v = values.front();
    // The last number stays in the list, so a script shorter than the draws made goes on repeating
    // its end.
    if (values.size() > 1) values.pop_front();
    return v;
  }
};

// With the same number for every draw, an expected value does not depend on the order in which the
// fields are drawn.
UnitRandom always(double v) {
  return [v] { return v; };
}

struct CountCase {
  const char* kind;
  double w, h;
  int count;
};

TEST(ParticleCount, FollowsTheWindowAreaUpToTheCap) {
  // The uncapped numbers fit one particle per 26,000 square units: 1280 × 720 is 921,600, which
  // gives 35.45. The cap comes before the sunbeams' factor, so the large window has 46 × 0.4 =
  // 18.4 and not 79.8 × 0.4. A width of 0 gives 0, as no minimum applies.
  const CountCase cases[] = {
      {"snow", 1280, 720, 35},       // round(35.45)
      {"sunbeams", 1280, 720, 14},   // round(35.45 × 0.4)
      {"snow", 1920, 1080, 46},      // 79.8, capped
      {"sunbeams", 1920, 1080, 18},  // the cap times 0.4: round(18.4)
      {"leaves", 1100, 800, 34},     // round(33.85)
      {"bats", 390, 800, 12},       {"confetti", 0, 800, 0},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(particleCount(c.kind, c.w, c.h), c.count) << c.kind << " " << c.w << "x" << c.h;
  }
}

struct SpawnCase {
  const char* kind;
  double r, vx, vy;
  bool rising;
};

// Every draw 0.25: radius, x, y (initial only), vx, vy (not for bats), rot, vr, k, ph.
TEST(SpawnParticle, RadiusSpeedAndPlaceByKind) {
  const double w = 1000, h = 600;
  // A draw of 0.25 lies below the middle, so the expected sideways speeds are negative: −4.5 for
  // five of the kinds and −15 for bats. Upwards is negative too, so rising kinds have vy −25.5
  // where falling ones have 25.5.
  const SpawnCase cases[] = {
      {"snow", 4 + 7 * 0.25, -0.25 * 18, 18 + 30 * 0.25, false},
      {"lanterns", 9 + 8 * 0.25, -0.25 * 18, -(18 + 30 * 0.25), true},
      {"bats", 8 + 8 * 0.25, -0.25 * 60, 10, false},
      {"sunbeams", 10 + 14 * 0.25, -0.25 * 18, -(18 + 30 * 0.25), true},
      {"leaves", 6 + 7 * 0.25, -0.25 * 18, 18 + 30 * 0.25, false},
      {"confetti", 6 + 7 * 0.25, -0.25 * 18, 18 + 30 * 0.25, false},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const Particle first = spawnParticle(c.kind, w, h, true, 4, always(0.25));
    EXPECT_DOUBLE_EQ(first.r, c.r);
    // An initial particle is placed by its draws across the whole window: 0.25 × 1000 and 0.25 ×
    // 600.
    EXPECT_DOUBLE_EQ(first.x, 250);
    EXPECT_DOUBLE_EQ(first.y, 150);
    EXPECT_DOUBLE_EQ(first.vx, c.vx);
    EXPECT_DOUBLE_EQ(first.vy, c.vy);
    EXPECT_DOUBLE_EQ(first.rot, 1.5);
    EXPECT_DOUBLE_EQ(first.vr, -0.375);
    EXPECT_EQ(first.k, 1);
    EXPECT_DOUBLE_EQ(first.ph, 1.5);
    // rises must agree with the sign of vy, or a particle would enter at the edge it is moving
    // towards.
    EXPECT_EQ(rises(c.kind), c.rising);

    // The same draws without the initial placing: only the height differs, 20 units outside the
    // edge the particle comes from.
    const Particle entering = spawnParticle(c.kind, w, h, false, 4, always(0.25));
    EXPECT_DOUBLE_EQ(entering.y, c.rising ? h + 20 : -20);
    EXPECT_DOUBLE_EQ(entering.vy, c.vy);
  }
}

TEST(SpawnParticle, SpriteIndexCoversEverySprite) {
  // The last random number below 1 picks the last sprite, never one past it.
  Scripted low{{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5}};
  // The eighth number is the sprite's draw, after radius, x, y, vx, vy, rot and vr. An entering
  // particle draws no y, which would move it to seventh place.
  EXPECT_EQ(spawnParticle("snow", 100, 100, true, 8, std::ref(low)).k, 0);
  Scripted high{{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.9999, 0.5}};
  // 0.9999 × 8 is 7.9992, which must be cut down to 7; rounding would give 8, past the last
  // sprite.
  EXPECT_EQ(spawnParticle("snow", 100, 100, true, 8, std::ref(high)).k, 7);
}

TEST(StepParticles, MovesBySpeedSwayAndTurn) {
  Particle p;
  p.x = 100, p.y = 100, p.vx = 4, p.vy = 30, p.r = 5, p.rot = 1, p.vr = 0.5, p.ph = 2;
  std::vector<Particle> ps{p};
  const double dt = 0.05;
  stepParticles(ps, "snow", 800, 600, dt, 2, always(0.5));
  // The phase moves first and the sway then uses the new value, 2.05 and not 2.
  const double ph = 2 + dt;
  EXPECT_DOUBLE_EQ(ps[0].ph, ph);
  // Sway is a sideways speed added to vx, not an offset: sin(1.3 × 2.05) × 12 is about 5.5, so x
  // moves by (4 + 5.5) × 0.05, about 0.475.
  EXPECT_DOUBLE_EQ(ps[0].x, 100 + (4 + std::sin(1.3 * ph) * 12) * dt);
  EXPECT_DOUBLE_EQ(ps[0].y, 100 + 30 * dt);
  EXPECT_DOUBLE_EQ(ps[0].rot, 1 + 0.5 * dt);
  EXPECT_FALSE(ps[0].fresh);
}

struct LeaveCase {
  const char* kind;
  double x, y, vx, vy;
  bool replaced;
};

TEST(StepParticles, OneThatLeftIsReplacedInItsPlaceByAnEnteringOne) {
  const double w = 800, h = 600, dt = 0.05;
  // Each particle starts inside the limit and is judged after its move of 20 × 0.05 = 1 unit:
  // 629.5 becomes 630.5 and is past 630, while 628 becomes 629 and stays.
  const LeaveCase cases[] = {
      {"snow", 400, h + 29.5, 0, 20, true},    // below H + 30
      {"snow", 400, h + 28, 0, 20, false},     // not yet
      {"lanterns", 400, -39.5, 0, -20, true},  // above −40
      {"snow", -39.9, 300, -20, 0, true},      // left of −40 (sway aside)
      {"snow", w + 39.9, 300, 20, 0, true},    // right of W + 40
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    Particle keep;
    keep.x = 400, keep.y = 300, keep.r = 6;
    Particle leaving;
    leaving.x = c.x, leaving.y = c.y, leaving.vx = c.vx, leaving.vy = c.vy, leaving.r = 6;
    leaving.ph = 0;  // sway sin(1.3 × 0.05) × 12 ≈ 0.78 per second: too little to matter
    // The leaving one stands between two that stay, so a replacement that moved or dropped an
    // entry would show in its neighbours.
    std::vector<Particle> ps{keep, leaving, keep};
    stepParticles(ps, c.kind, w, h, dt, 2, always(0.5));
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_FALSE(ps[0].fresh);
    EXPECT_FALSE(ps[2].fresh);
    EXPECT_EQ(ps[1].fresh, c.replaced);
    if (c.replaced) {
      // The replacement is not moved in the step that makes it, so it stands exactly at its entry
      // height.
      EXPECT_DOUBLE_EQ(ps[1].y, rises(c.kind) ? h + 20 : -20);
    }
  }
}

TEST(ParticleLook, OpacityAndTurnByKind) {
  Particle p;
  p.rot = 2, p.ph = 1;
  EXPECT_DOUBLE_EQ(particleOpacity("sunbeams"), 0.22);
  EXPECT_DOUBLE_EQ(particleOpacity("lanterns"), 0.75);
  EXPECT_DOUBLE_EQ(particleOpacity("snow"), 0.8);
  // Lanterns and bats rock with the phase, at most 0.2 either way, and ignore rot; petals turn by
  // rot itself.
  EXPECT_DOUBLE_EQ(particleTurn("lanterns", p), std::sin(1.0) * 0.2);
  EXPECT_DOUBLE_EQ(particleTurn("bats", p), std::sin(1.0) * 0.2);
  EXPECT_DOUBLE_EQ(particleTurn("petals", p), 2);
}

TEST(SpriteSet, MotifsAndColoursByKind) {
  // Five different colours, so an expected string tells which palette entry it came from. Those
  // not in this list, such as the third of leaves, are fixed whatever the palette.
  const Palette palette{"#111111", "#222222", "#333333", "#444444", "#555555"};
  struct Case {
    const char* kind;
    std::vector<std::string_view> motifs;
    std::vector<std::string> firsts;
  };
  const Case cases[] = {
      {"snow", {"snowflake"}, {"#333333", "#444444"}},
      {"petals", {"blossom"}, {"#333333", "#444444"}},
      {"sunbeams", {"sun"}, {"#333333", "#444444"}},
      {"leaves", {"leaf"}, {"#111111", "#444444", "#e8b030"}},
      {"bats", {"bat", "pumpkin"}, {"#1a1024", "#111111"}},
      {"lanterns", {"lantern", "star"}, {"#333333", "#444444"}},
      {"stars", {"star", "crescent"}, {"#333333", "#444444"}},
      {"confetti", {"confetti", "firework"}, {"#444444", "#555555", "#111111", "#7ee0a8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(spriteMotifs(c.kind), c.motifs);
    const SpriteColours colours = spriteColours(c.kind, palette, false);
    EXPECT_EQ(colours.firsts, c.firsts);
    EXPECT_EQ(colours.second, "#444444");
  }
  // Gold replaces the first colours and the second, so nothing of the palette is left for snow.
  const SpriteColours gold = spriteColours("snow", palette, true);
  EXPECT_EQ(gold.firsts, (std::vector<std::string>{"#ffe48a", "#e0a225"}));
  EXPECT_EQ(gold.second, "#e0a225");
}

}  // namespace
}  // namespace pellora::meta
