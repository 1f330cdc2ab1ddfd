// The background tune: a step sequencer of eighth notes at 72 beats a minute over four
// chords (A minor, D minor, G major, C major), eight steps each, repeating every 32 steps.
// A bass note on every second step, a melody note on every step.
#pragma once

#include <cstdint>
#include <optional>

#include "game/audio/tone.h"

namespace pellora {

inline constexpr double kMusicStep = 60.0 / 72.0 / 2.0;  // seconds per step
inline constexpr double kMusicLead = 0.1;                // from startMusic to the first note
inline constexpr double kMusicLookAhead = 0.25;          // how far ahead notes are placed
inline constexpr int kMusicTimerMs = 60;                 // how often the sequencer runs

[[nodiscard]] double midiFrequency(int note);  // 440 Hz at note 69, equal temperament

// The notes of sequencer step `step` (0 is the tune's first), on the music bus, delay 0.
struct MusicStep {
  std::optional<Tone> bass;
  Tone melody;
};
[[nodiscard]] MusicStep musicStep(std::int64_t step);

}  // namespace pellora
