// Tone: one note of a sound, the building block of every effect and of the tune. It rises
// from 0.0001 to `peak` in 10 ms, falls back to 0.0001 by `d`, and stops 20 ms later.
#pragma once

#include <optional>

#include "game/audio/synth.h"
#include "game/audio/wave.h"

namespace pellora {

struct Tone {
  Tone() = default;
  // In the order the game writes its notes: tone(f, d, shape, peak, end, delay, bus).
  Tone(double f, double d, Wave shape, double peak, std::optional<double> end = std::nullopt,
       double delay = 0, Bus bus = Bus::sfx)
      : f(f), d(d), shape(shape), peak(peak), end(end), delay(delay), bus(bus) {}

  double f = 440;  // Hz at the start
  double d = 0.1;  // seconds from the start to the end of the envelope
  Wave shape = Wave::sine;
  double peak = 0.1;          // gain at the end of the attack
  std::optional<double> end;  // Hz reached at the end of the envelope, when the tone glides
  double delay = 0;           // seconds after now
  Bus bus = Bus::sfx;

  bool operator==(const Tone&) const = default;
};

inline constexpr double kToneFloor = 0.0001;  // the gain a tone starts from and falls back to
inline constexpr double kToneAttack = 0.01;   // seconds to reach the peak
inline constexpr double kToneTail = 0.02;     // seconds the oscillator runs after the envelope

// The voice that sounds `tone` starting at `start` on the audio clock (its delay is ignored:
// the caller has added it). None when the tone could not sound: a frequency, duration or
// peak that is not a positive finite number, or a start before the clock began.
[[nodiscard]] std::optional<Voice> voiceFor(const Tone& tone, double start);

}  // namespace pellora
