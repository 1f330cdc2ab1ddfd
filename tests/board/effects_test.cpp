/*
 * Checks the motion, fading and removal of sparks and floating words, which are plain values
 * driven by their age. The random source, time steps and ages are passed in, so every result can
 * be worked out by hand. Looks are computed from the age alone, and a separate step drops entries
 * that have reached their limit.
 */
#include "board/effects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pellora {
namespace {

TEST(Sparks, BurstOfSixteenAtSpeed200KickedUp) {
  std::vector<Spark> sparks;
  int draws = 0;
  const auto random = [&draws] { return (draws++ % 4) / 4.0; };  // angles 0, 1.75, 3.5, 5.25
  const gfx::Color gold = gfx::Color::rgb(255, 200, 0);
  throwBurst(sparks, {100, 50}, gold, random);
  ASSERT_EQ(sparks.size(), 16u);
  // One draw per spark: only the direction is random, while the speed is fixed.
  EXPECT_EQ(draws, 16);
  for (std::size_t i = 0; i < sparks.size(); ++i) {
    const Spark& s = sparks[i];
    const double r = (i % 4) / 4.0 * 7;
    EXPECT_NEAR(s.vx, 200 * std::cos(r), 1e-9);
    // Screen y grows downward, so subtracting 150 throws the whole burst upward.
    EXPECT_NEAR(s.vy, 200 * std::sin(r) - 150, 1e-9);
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 50);
    EXPECT_EQ(s.life, 0);
    EXPECT_EQ(s.col, gold);
  }
}

TEST(Sparks, MoveThenFeelGravity) {
  Spark s{10, 20, 100, -200, 0, {}};
  advance(s, 0.05);
  EXPECT_NEAR(s.life, 0.05, 1e-12);
  EXPECT_NEAR(s.x, 15, 1e-12);
  EXPECT_NEAR(s.y, 10, 1e-12);     // moved at the old speed
  EXPECT_NEAR(s.vy, -175, 1e-12);  // then slowed by 500 per second
  advance(s, 0.05);
  // The second step moves at -175, which is 8.75 up in 0.05 s, from 10 to 1.25.
  EXPECT_NEAR(s.y, 10 - 8.75, 1e-12);
}

TEST(Sparks, FadeAndDrop) {
  struct Case {
    double life;
    double opacity;
    bool kept;
  };
  // Opacity is 1 - 1.6 * life, so 0.25 gives 0.6 and 0.625 gives 0. It stays at 0 from there until
  // the spark is dropped at exactly 0.7.
  const Case cases[] = {
      {0, 1, true}, {0.25, 0.6, true}, {0.625, 0, true}, {0.69, 0, true}, {0.7, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    std::vector<Spark> sparks{Spark{0, 0, 0, 0, c.life, {}}};
    EXPECT_NEAR(sparkOpacity(sparks[0]), c.opacity, 1e-9);
    dropSpent(sparks);
    EXPECT_EQ(sparks.size(), c.kept ? 1u : 0u);
  }
}

TEST(FloatingWords, GrowRiseAndFade) {
  struct Case {
    double t;
    bool big;
    double size, centreY, opacity;
  };
  const double H = 800;
  // Sizes start at 0.6 of the full 28, or 42 when big. The centre starts at 0.4 * 800 = 320 and
  // rises 30 per second, so 0.5 s gives 305. Fading runs from 0.9 s to 1.2 s, which makes 1.05 s
  // half opaque.
  const Case cases[] = {
      {0, false, 16.8, 320, 1}, {0, true, 25.2, 320, 1},  {1.0 / 12, false, 22.4, 317.5, 1},
      {0.5, true, 42, 305, 1},  {0.9, false, 28, 293, 1}, {1.05, false, 28, 288.5, 0.5},
      {1.2, true, 42, 284, 0},  {1.3, false, 28, 281, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t " << c.t << (c.big ? " big" : ""));
    const WordLook look = wordLook({"Hi", c.t, c.big}, H);
    EXPECT_NEAR(look.size, c.size, 1e-9);
    EXPECT_NEAR(look.centreY, c.centreY, 1e-9);
    EXPECT_NEAR(look.opacity, c.opacity, 1e-9);
  }
}

TEST(FloatingWords, DroppedAtTheirAge) {
  std::vector<FloatingWord> words{{"a", 1.19, false}, {"b", 1.2, false}, {"c", 0, true}};
  dropSpent(words);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "a");
  EXPECT_EQ(words[1].text, "c");
}

}  // namespace
}  // namespace pellora
