/*
 * Turns an effect and its argument into a list of tones; nothing is played here. Each effect has a
 * small function that builds its tones, and a table pairs these functions with the enum values for
 * soundEffect to search. No tone here names a bus, so all of them take Tone's default, the effects
 * bus.
 */
#include "game/audio/sound_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace pellora {
namespace {

// Notes of one length and colour, one after another `gap` seconds apart.
std::vector<Tone> run(std::initializer_list<double> notes, double d, Wave shape, double peak,
                      double gap) {
  std::vector<Tone> tones;
  // Delays run 0, gap, 2 * gap and so on. With a gap shorter than `d` the notes overlap: start()
  // places 0.12 s notes at 0, 0.07 and 0.14 s.
  double delay = 0;
  for (double f : notes) {
    tones.emplace_back(f, d, shape, peak, std::nullopt, delay);
    delay += gap;
  }
  return tones;
}

std::vector<Tone> ui(double) {
  return {{740, 0.05, Wave::triangle, 0.07}};
}

std::vector<Tone> start(double) {
  return run({392, 523, 659}, 0.12, Wave::triangle, 0.1, 0.07);
}

std::vector<Tone> swap(double) {
  return {{420, 0.06, Wave::sine, 0.08, 620}};
}

std::vector<Tone> nope(double) {
  // The second buzz begins at 0.09 s, just after the first one's 0.08 s envelope has ended.
  return {{220, 0.08, Wave::square, 0.05, 180}, {200, 0.08, Wave::square, 0.05, 160, 0.09}};
}

// Rises a little with every unit poured, up to eight.
std::vector<Tone> pop(double arg) {
  // 0 is what arrives when no argument was given, and it counts as one unit. One unit gives 520
  // Hz; eight or more give 520 * 1.122^7, about 1164 Hz.
  const double a = arg == 0 ? 1 : arg;
  const double f = 520 * std::pow(1.122, std::min(8.0, a) - 1);
  return {{f, 0.09, Wave::sine, 0.13, 1.5 * f}, {2 * f, 0.05, Wave::triangle, 0.05, 2.5 * f, 0.02}};
}

std::vector<Tone> make(double) {
  return {{880, 0.1, Wave::triangle, 0.1, 1056}, {1320, 0.1, Wave::triangle, 0.1, 1584, 0.05}};
}

// Each star of the results card a step higher than the one before.
std::vector<Tone> star(double arg) {
  // Three steps of 1.26 make almost exactly an octave: argument 0 gives 784 Hz and argument 3
  // about 1568 Hz.
  return {{784 * std::pow(1.26, arg), 0.25, Wave::triangle, 0.15}};
}

std::vector<Tone> lose(double) {
  return run({392, 330, 262}, 0.3, Wave::triangle, 0.1, 0.16);
}

std::vector<Tone> win(double) {
  return run({523, 659, 784, 1047, 784, 1047, 1319}, 0.25, Wave::triangle, 0.13, 0.11);
}

// The builders share one signature, even those that ignore the argument, so that a plain function
// pointer can hold each of them.
struct Effect {
  SoundEffect effect;
  std::vector<Tone> (*tones)(double arg);
};

// Entries are found by their `effect` field, not by position, so their order is free.
constexpr std::array kEffects{
    Effect{SoundEffect::ui, ui},     Effect{SoundEffect::start, start},
    Effect{SoundEffect::swap, swap}, Effect{SoundEffect::nope, nope},
    Effect{SoundEffect::pop, pop},   Effect{SoundEffect::make, make},
    Effect{SoundEffect::star, star}, Effect{SoundEffect::lose, lose},
    Effect{SoundEffect::win, win},
};

}  // namespace

std::vector<Tone> soundEffect(SoundEffect effect, double arg) {
  const auto* entry = std::find_if(kEffects.begin(), kEffects.end(),
                                   [effect](const Effect& e) { return e.effect == effect; });
  // An effect without a table entry yields an empty list rather than an error.
  return entry == kEffects.end() ? std::vector<Tone>{} : entry->tones(arg);
}

}  // namespace pellora
