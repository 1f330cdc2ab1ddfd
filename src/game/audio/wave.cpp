/*
 * Computes single oscillator samples from a phase, without keeping any state between calls.
 */
#include "game/audio/wave.h"

#include <cmath>
#include <numbers>

namespace pellora {
namespace {

// The correction that turns a unit jump at phase 0 into a band-limited one.
double polyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  // Just after the jump the correction climbs from -1 to 0; just before it, from 0 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

double waveSample(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::sine:
      return std::sin(2 * std::numbers::pi * phase);
    case Wave::square: {
      const double naive = phase < 0.5 ? 1.0 : -1.0;
      // Shifting by half a cycle brings the falling jump at 0.5 to phase 0. That jump goes down,
      // so its correction is subtracted.
      const double half = phase + 0.5 >= 1 ? phase - 0.5 : phase + 0.5;
      return naive + polyBlep(phase, dt) - polyBlep(half, dt);
    }
    case Wave::triangle:
      if (phase < 0.25) return 4 * phase;
      if (phase < 0.75) return 2 - 4 * phase;
      return 4 * phase - 4;
  }
  return 0;
}

}  // namespace pellora
