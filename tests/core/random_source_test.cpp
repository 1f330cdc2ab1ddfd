/*
 * Pins the random source: how a seed becomes its state, the fractions it yields and the whole
 * numbers drawn from them. Level generation draws from this source, so a change in the sequence
 * would change the levels.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora {
namespace {

TEST(RandomSource, SeedIsReducedModulo2To32AndZeroBecomesOne) {
  struct Case {
    std::int64_t seed;
    std::uint32_t state;
  };
  const Case cases[] = {
      {0, 1}, {4294967296LL, 1}, {4294967297LL, 1}, {-1, 4294967295u}, {962446, 962446},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RandomSource(c.seed).state(), c.state) << c.seed;
}

TEST(RandomSource, FollowsTheMulberry32Sequence) {
  struct Case {
    std::int64_t seed;
    std::vector<double> values;
  };
  const Case cases[] = {
      {1,
       {0.6270739405881613, 0.002735721180215478, 0.5274470399599522, 0.9810509674716741,
        0.9683778982143849}},
      {962446, {0.40371644077822566, 0.39399437396787107, 0.4815649981610477}},
  };
  for (const Case& c : cases) {
    RandomSource random(c.seed);
    for (double expected : c.values)
      EXPECT_DOUBLE_EQ(random.next(), expected);
  }
}

TEST(RandomSource, NextIntDrawsTheShuffleOfWaterLevelOne) {
  // Adds up to 962446, the seed whose first fractions are listed in the test above.
  RandomSource random(1 * 4241 + 121 * 7919 + 6);
  std::vector<int> drawn;
  // Sixteen units need fifteen draws, as the last one left has no choice. The fraction is scaled
  // by m and cut down: 0.4037 * 16 = 6.46 gives 6, then 0.3940 * 15 = 5.91 gives 5.
  for (int m = 16; m >= 2; --m)
    drawn.push_back(random.nextInt(m));
  EXPECT_EQ(drawn, (std::vector<int>{6, 5, 6, 10, 9, 6, 3, 0, 1, 2, 5, 3, 0, 0, 0}));
}

TEST(RandomSource, SameSeedSameSequence) {
  RandomSource a(-12345), b(4294954951LL);  // the same seed modulo 2^32
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(a.next(), b.next());
}

}  // namespace
}  // namespace pellora
