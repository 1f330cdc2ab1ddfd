#include "game/audio/music.h"

#include <array>
#include <cmath>

namespace pellora {
namespace {

using Chord = std::array<int, 3>;  // MIDI note numbers, root first
constexpr std::array<Chord, 4> kChords{{
    {57, 60, 64},  // A minor
    {62, 65, 69},  // D minor
    {55, 59, 62},  // G major
    {60, 64, 67},  // C major
}};
constexpr std::array<int, 8> kMelody{0, 1, 2, 1, 2, 1, 0, 2};  // chord note at each position

}  // namespace

double midiFrequency(int note) {
  return 440 * std::pow(2.0, (note - 69) / 12.0);
}

MusicStep musicStep(std::int64_t step) {
  const Chord& chord = kChords[static_cast<std::size_t>((step / 8) % 4)];
  const auto p = static_cast<std::size_t>(step % 8);
  MusicStep notes;
  notes.melody = Tone(midiFrequency(chord[kMelody[p]] + 12), 1.6 * kMusicStep, Wave::sine, 0.16,
                      std::nullopt, 0, Bus::mus);
  if (p % 2 == 0) {
    notes.bass = Tone(midiFrequency(chord[0] - 24), 1.8 * kMusicStep, Wave::triangle, 0.5,
                      std::nullopt, 0, Bus::mus);
  }
  return notes;
}

}  // namespace pellora
