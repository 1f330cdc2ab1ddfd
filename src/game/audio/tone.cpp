/*
 * Checks a tone's numbers and turns it into a voice whose frequency and gain timelines are written
 * in absolute clock time.
 */
#include "game/audio/tone.h"

#include <cmath>

namespace pellora {
namespace {

bool positive(double x) {
  return std::isfinite(x) && x > 0;
}

}  // namespace

std::optional<Voice> voiceFor(const Tone& tone, double start) {
  if (!positive(tone.f) || !positive(tone.d) || !positive(tone.peak) || !std::isfinite(start) ||
      start < 0)
    return std::nullopt;
  if (tone.end && !positive(*tone.end)) return std::nullopt;
  Voice voice;
  voice.shape = tone.shape;
  voice.bus = tone.bus;
  voice.start = start;
  voice.stop = start + tone.d + kToneTail;
  voice.frequency.setValueAtTime(tone.f, start);
  if (tone.end) voice.frequency.exponentialRampToValueAtTime(*tone.end, start + tone.d);
  // The envelope starts at a small positive gain because an exponential ramp cannot leave 0. For a
  // start of 2 s and d = 0.1 the gain peaks at 2.01 s, is back at the floor at 2.1 s, and the
  // voice stops at 2.12 s.
  voice.gain.setValueAtTime(kToneFloor, start);
  voice.gain.exponentialRampToValueAtTime(tone.peak, start + kToneAttack);
  voice.gain.exponentialRampToValueAtTime(kToneFloor, start + tone.d);
  return voice;
}

}  // namespace pellora
