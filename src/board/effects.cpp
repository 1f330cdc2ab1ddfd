/*
 * Derives what sparks and words look like from their age, and keeps no state. Sparks are appended,
 * stepped and dropped here; a word's t is only read.
 */
#include "board/effects.h"

#include <algorithm>
#include <cmath>

namespace pellora {

void throwBurst(std::vector<Spark>& sparks, gfx::Point at, gfx::Color col,
                const std::function<double()>& random) {
  for (int i = 0; i < kBurstSparks; ++i) {
    const double r = random() * 7;
    sparks.push_back({at.x, at.y, 200 * std::cos(r), 200 * std::sin(r) - 150, 0, col});
  }
}

void advance(Spark& spark, double dt) {
  spark.life += dt;
  spark.x += spark.vx * dt;
  spark.y += spark.vy * dt;
  // Gravity comes last, so the move above used the velocity from before this step.
  spark.vy += 500 * dt;
}

double sparkOpacity(const Spark& spark) {
  // Reaches 0 at life 0.625, so a spark is already invisible when dropSpent removes it at 0.7.
  return std::max(0.0, 1 - 1.6 * spark.life);
}

WordLook wordLook(const FloatingWord& word, double boardHeight) {
  // Full size comes after 1/6 s; a big word grows from 25.2 to 42.
  const double grow = std::min(1.0, 6 * word.t);
  const double fade = word.t < 0.9 ? 1 : 1 - (word.t - 0.9) / 0.3;
  return {(word.big ? 42 : 28) * (0.6 + 0.4 * grow), 0.4 * boardHeight - 30 * word.t,
          std::max(0.0, fade)};
}

void dropSpent(std::vector<Spark>& sparks) {
  std::erase_if(sparks, [](const Spark& s) { return s.life >= kSparkLife; });
}

void dropSpent(std::vector<FloatingWord>& words) {
  std::erase_if(words, [](const FloatingWord& w) { return w.t >= kWordLife; });
}

}  // namespace pellora
