#include "game/audio/music.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellora {
namespace {

TEST(Music, MidiNotesInEqualTemperament) {
  struct Case {
    int note;
    double hz;
  };
  const std::vector<Case> cases{{69, 440}, {81, 880},      {57, 220},
                                {33, 55},  {60, 261.6256}, {38, 73.41619}};
  for (const Case& c : cases)
    EXPECT_NEAR(midiFrequency(c.note), c.hz, 1e-4) << c.note;
}

// The tune: A minor, D minor, G major, C major, eight steps each; the melody walks the chord
// 0 1 2 1 2 1 0 2 an octave up, the bass sounds the root two octaves down on even steps.
TEST(Music, StepsWalkTheFourChords) {
  struct Case {
    std::int64_t step;
    int melody;
    int bass;  // 0 for none
  };
  const std::vector<Case> cases{
      {0, 69, 33},
      {1, 72, 0},
      {2, 76, 33},
      {3, 72, 0},
      {6, 69, 33},
      {7, 76, 0},
      {8, 74, 38},
      {9, 77, 0},
      {12, 81, 38},
      {16, 67, 31},
      {18, 74, 31},
      {21, 71, 0},
      {24, 72, 36},
      {30, 72, 36},
      {31, 79, 0},
      {32, 69, 33},  // and round again
      {32 * 1000 + 9, 77, 0},
  };
  for (const Case& c : cases) {
    const MusicStep notes = musicStep(c.step);
    EXPECT_NEAR(notes.melody.f, midiFrequency(c.melody), 1e-9) << c.step;
    EXPECT_EQ(notes.bass.has_value(), c.bass != 0) << c.step;
    if (notes.bass) {
      EXPECT_NEAR(notes.bass->f, midiFrequency(c.bass), 1e-9) << c.step;
    }
  }
}

TEST(Music, NotesAreLongerThanTheirStepAndGoToTheMusicBus) {
  const MusicStep notes = musicStep(0);
  EXPECT_NEAR(kMusicStep, 0.4166667, 1e-6);
  EXPECT_NEAR(notes.melody.d, 0.6666667, 1e-6);
  EXPECT_NEAR(notes.bass->d, 0.75, 1e-9);
  EXPECT_EQ(notes.melody.shape, Wave::sine);
  EXPECT_EQ(notes.bass->shape, Wave::triangle);
  EXPECT_EQ(notes.melody.bus, Bus::mus);
  EXPECT_EQ(notes.bass->bus, Bus::mus);
  EXPECT_EQ(notes.melody.peak, 0.16);
  EXPECT_EQ(notes.bass->peak, 0.5);
}

}  // namespace
}  // namespace pellora
