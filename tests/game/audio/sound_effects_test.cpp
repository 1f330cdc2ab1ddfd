/*
 * Checks the table of sound effects: names map to effects and back, and each effect yields the
 * expected number of tones, all on the effects bus. The delay of the last tone stands in for the
 * timing of the whole effect. Only pop is checked tone by tone, since its pitch depends on the
 * argument.
 */
#include "game/audio/sound_effects.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pellora {
namespace {

TEST(SoundEffects, EveryNameOfTheGameHasItsTones) {
  struct Case {
    std::string name;
    std::size_t tones;
    double lastDelay;
  };
  const std::vector<Case> cases{
      {"ui", 1, 0},      {"start", 3, 0.14}, {"swap", 1, 0},    {"nope", 2, 0.09}, {"pop", 2, 0.02},
      {"make", 2, 0.05}, {"star", 1, 0},     {"lose", 3, 0.32}, {"win", 7, 0.66},
  };
  ASSERT_EQ(cases.size(), kSoundEffectNames.size()) << "every effect is in this table";
  for (const Case& c : cases) {
    const std::optional<SoundEffect> effect = soundEffectNamed(c.name);
    ASSERT_TRUE(effect.has_value()) << c.name;
    EXPECT_EQ(soundEffectName(*effect), c.name);
    const std::vector<Tone> tones = soundEffect(*effect);
    ASSERT_EQ(tones.size(), c.tones) << c.name;
    EXPECT_NEAR(tones.back().delay, c.lastDelay, 1e-12) << c.name;
    for (const Tone& t : tones)
      EXPECT_EQ(t.bus, Bus::sfx) << c.name;
  }
}

TEST(SoundEffects, NamesOutsideTheTableNameNoEffect) {
  // Near misses in case, spacing and length: "w" begins "win" and "star0" extends "star", so
  // prefix matching in either direction would fail here.
  for (const char* name : {"", "POP", "pop ", " ui", "boom", "music", "star0", "w"}) {
    EXPECT_FALSE(soundEffectNamed(name).has_value()) << '"' << name << '"';
  }
}

// The pour's pop rises with its argument, 12.2 % a step, and stops rising at 8; 0 is 1.
TEST(SoundEffects, PopFollowsItsArgument) {
  struct Case {
    double arg;
    double hz;
  };
  // Each step multiplies by 1.122: 520 * 1.122 = 583.44 for 2, and 520 * 1.122 ^ 7 is about 1164
  // for 8, where the rise ends.
  const std::vector<Case> cases{
      {0, 520},        {1, 520},        {2, 583.44},       {3, 654.61968},
      {8, 1164.00097}, {9, 1164.00097}, {100, 1164.00097},
  };
  for (const Case& c : cases) {
    const std::vector<Tone> pop = soundEffect(SoundEffect::pop, c.arg);
    ASSERT_EQ(pop.size(), 2u);
    EXPECT_NEAR(pop[0].f, c.hz, c.hz * 1e-4) << c.arg;
    EXPECT_NEAR(*pop[0].end, 1.5 * c.hz, c.hz * 1e-4) << c.arg;
    EXPECT_NEAR(pop[1].f, 2 * c.hz, c.hz * 1e-4) << c.arg;
    EXPECT_NEAR(*pop[1].end, 2.5 * c.hz, c.hz * 1e-4) << c.arg;
  }
  // Compares the whole tone lists, beyond the frequencies checked above.
  EXPECT_EQ(soundEffect(SoundEffect::pop, 9), soundEffect(SoundEffect::pop, 8));
  EXPECT_EQ(soundEffect(SoundEffect::pop, 0), soundEffect(SoundEffect::pop, 1));
}

}  // namespace
}  // namespace pellora
