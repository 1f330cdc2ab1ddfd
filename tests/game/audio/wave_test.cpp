#include "game/audio/wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace pellora {
namespace {

TEST(Wave, ShapesAtTheirCornerPoints) {
  struct Case {
    Wave wave;
    double phase;
    double dt;
    double expected;
  };
  const std::vector<Case> cases{
      {Wave::sine, 0, 0, 0},
      {Wave::sine, 0.25, 0, 1},
      {Wave::sine, 0.75, 0, -1},
      {Wave::triangle, 0, 0, 0},
      {Wave::triangle, 0.125, 0, 0.5},
      {Wave::triangle, 0.25, 0, 1},
      {Wave::triangle, 0.5, 0, 0},
      {Wave::triangle, 0.75, 0, -1},
      {Wave::triangle, 0.9, 0, -0.4},
      {Wave::square, 0.1, 0, 1},
      {Wave::square, 0.6, 0, -1},
      // Away from its jumps the band-limited square is the plain one; on a jump it is halfway.
      {Wave::square, 0.25, 0.01, 1},
      {Wave::square, 0.75, 0.01, -1},
      {Wave::square, 0, 0.01, 0},
      {Wave::square, 0.5, 0.01, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(waveSample(c.wave, c.phase, c.dt), c.expected, 1e-12)
        << "wave " << static_cast<int>(c.wave) << " at phase " << c.phase;
  }
}

// A plain square at 5 kHz folds harmonics back below its fundamental; the smoothed one keeps
// them far quieter there.
TEST(Wave, SquareKeepsFoldedHarmonicsDown) {
  constexpr double kRate = 48000;
  constexpr double kHz = 4700;
  auto foldedPower = [&](double dt) {
    // The 11th harmonic (51.7 kHz) folds to 3.7 kHz; measure there.
    const double probe = 11 * kHz - kRate;
    double phase = 0, re = 0, im = 0;
    for (int n = 0; n < 4800; ++n) {
      const double x = waveSample(Wave::square, phase, dt);
      re += x * std::cos(2 * std::numbers::pi * probe * n / kRate);
      im += x * std::sin(2 * std::numbers::pi * probe * n / kRate);
      phase += kHz / kRate;
      phase -= std::floor(phase);
    }
    return re * re + im * im;
  };
  EXPECT_LT(foldedPower(kHz / kRate), foldedPower(0) / 10);
}

}  // namespace
}  // namespace pellora
