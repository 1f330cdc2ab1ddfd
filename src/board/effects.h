// The board's short-lived flourishes: sparks thrown when a tube is completed, and floating
// words ("No moves left: undo or add a tube", the win words, the bonus). Their records and
// how they move; board_painter draws them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/color.h"
#include "gfx/geometry.h"

namespace pellora {

inline constexpr double kSparkLife = 0.7;  // seconds
inline constexpr double kWordLife = 1.2;   // seconds
inline constexpr int kBurstSparks = 16;

struct Spark {
  double x = 0, y = 0;    // logical pixels
  double vx = 0, vy = 0;  // logical pixels per second; y grows downward
  double life = 0;        // seconds since birth
  gfx::Color col;
};

struct FloatingWord {
  std::string text;
  double t = 0;  // seconds since it began
  bool big = false;
};

// 16 sparks from `at`, each at an angle drawn uniformly from [0, 7) radians with speed 200,
// kicked 150 upward. `random` gives numbers in [0, 1).
void throwBurst(std::vector<Spark>& sparks, gfx::Point at, gfx::Color col,
                const std::function<double()>& random);

// One step of dt: life, then position, then gravity of 500 pixels per second squared.
void advance(Spark& spark, double dt);

// max(0, 1 - 1.6 * life)
[[nodiscard]] double sparkOpacity(const Spark& spark);

// Where and how a word is drawn at its age.
struct WordLook {
  double size = 0;     // font size in logical pixels
  double centreY = 0;  // it rises 30 pixels a second from 0.4 of the board's height
  double opacity = 0;  // full until 0.9 s, then fading out over 0.3 s
};
[[nodiscard]] WordLook wordLook(const FloatingWord& word, double boardHeight);

// Drops what is spent: sparks of life 0.7 or more, words of age 1.2 or more.
void dropSpent(std::vector<Spark>& sparks);
void dropSpent(std::vector<FloatingWord>& words);

}  // namespace pellora
