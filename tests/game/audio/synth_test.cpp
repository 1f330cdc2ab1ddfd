#include "game/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "signal_probe.h"

namespace pellora {
namespace {

constexpr int kRate = 48000;

// A voice at a steady frequency and gain from `start` to `stop`.
Voice steady(double start, double stop, double gain, Bus bus = Bus::sfx, double hz = 1000) {
  Voice v;
  v.shape = Wave::sine;
  v.bus = bus;
  v.start = start;
  v.stop = stop;
  v.frequency.setValueAtTime(hz, 0);
  v.gain.setValueAtTime(gain, 0);
  return v;
}

std::vector<float> renderFrom(Synth& synth, std::int64_t first, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames));
  synth.render(out, first);
  return out;
}

// Index of the first and one past the last frame that is not silent.
std::pair<std::size_t, std::size_t> soundingFrames(const std::vector<float>& x) {
  std::size_t first = x.size(), last = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] != 0) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return {first, last};
}

TEST(Synth, VoicesSoundExactlyFromTheirStartToTheirStop) {
  struct Case {
    std::string what;
    double start, stop;
    std::int64_t renderFrom;
    std::size_t firstFrame, endFrame;  // within the rendered buffer
  };
  // Frame 0 of a sine is 0 (it starts on its way up), so the first frame heard is start + 1.
  const std::vector<Case> cases{
      {"on a frame", 0.1, 0.2, 0, 4801, 9600},
      {"between frames: the next frame", 0.10001, 0.2, 0, 4802, 9600},
      {"a start already past begins at once", 0.05, 0.2, 4000, 1, 9600 - 4000},
      {"a stop between frames", 0.1, 0.20001, 0, 4801, 9601},
  };
  for (const Case& c : cases) {
    Synth synth(kRate);
    ASSERT_TRUE(synth.schedule(steady(c.start, c.stop, 0.5)));
    const auto [first, end] = soundingFrames(renderFrom(synth, c.renderFrom, 12000));
    EXPECT_EQ(first, c.firstFrame) << c.what;
    EXPECT_EQ(end, c.endFrame) << c.what;
    EXPECT_EQ(synth.liveVoices(), 0) << c.what;  // released once stopped
  }
}

TEST(Synth, AVoiceOverBeforeItArrivesIsNeverHeard) {
  Synth synth(kRate);
  synth.schedule(steady(0.1, 0.2, 0.5));
  const auto heard = renderFrom(synth, 9600, 4800);
  EXPECT_EQ(peakLevel(heard, 0, heard.size()), 0);
  EXPECT_EQ(synth.liveVoices(), 0);
}

TEST(Synth, BusesAndMasterScaleEachVoice) {
  struct Case {
    Bus bus;
    double gain;
    double level;
  };
  const std::vector<Case> cases{
      {Bus::sfx, 0.5, 0.8 * 1 * 0.5},
      {Bus::mus, 0.5, 0.8 * 0.22 * 0.5},
      {Bus::sfx, 0.07, 0.8 * 0.07},
  };
  for (const Case& c : cases) {
    Synth synth(kRate);
    synth.schedule(steady(0, 1, c.gain, c.bus));
    const auto heard = renderFrom(synth, 0, 4800);
    // 1 kHz at 48 kHz: one frame lands on every crest.
    EXPECT_NEAR(peakLevel(heard, 0, heard.size()), c.level, 1e-6) << static_cast<int>(c.bus);
  }
}

TEST(Synth, VoicesAddUpAndTheOutputClips) {
  Synth synth(kRate);
  synth.schedule(steady(0, 1, 0.25));
  synth.schedule(steady(0, 1, 0.25));
  EXPECT_NEAR(peakLevel(renderFrom(synth, 0, 480), 0, 480), 0.8 * 0.5, 1e-6);

  Synth loud(kRate);
  for (int i = 0; i < 4; ++i)
    loud.schedule(steady(0, 1, 1));
  const auto clipped = renderFrom(loud, 0, 480);
  EXPECT_EQ(peakLevel(clipped, 0, clipped.size()), 1.0f);
  EXPECT_EQ(clipped[12], 1.0f);  // the crest, 3.2 before clipping
}

TEST(Synth, DropsVoicesBeyondItsPoolAndQueue) {
  Synth synth(kRate);
  int queued = 0;
  while (synth.schedule(steady(0, 0.01, 0.001)))
    ++queued;
  EXPECT_EQ(queued, Synth::kQueueSize);
  renderFrom(synth, 0, 48);
  EXPECT_EQ(synth.liveVoices(), Synth::kMaxVoices);
  // Freed as they stop, the pool takes new voices again.
  renderFrom(synth, 48, 480);
  EXPECT_EQ(synth.liveVoices(), 0);
  EXPECT_TRUE(synth.schedule(steady(0.02, 0.03, 0.5)));
  const auto later = renderFrom(synth, 528, 960);
  EXPECT_GT(peakLevel(later, 0, later.size()), 0.3);
}

// The device hands over buffers of whatever size it likes; the sound must not depend on it.
TEST(Synth, BufferSizesDoNotChangeTheSound) {
  auto voices = [](Synth& s) {
    Voice glide = steady(0.003, 0.09, 0.3, Bus::sfx, 583.44);
    glide.frequency = ParamTimeline(440);
    glide.frequency.setValueAtTime(583.44, 0.003);
    glide.frequency.exponentialRampToValueAtTime(875.16, 0.07);
    s.schedule(glide);
    s.schedule(steady(0.02, 0.05, 0.2, Bus::mus, 220));
  };
  Synth whole(kRate);
  voices(whole);
  const auto once = renderFrom(whole, 0, 4800);

  Synth pieces(kRate);
  voices(pieces);
  std::vector<float> joined;
  std::int64_t at = 0;
  for (int size : {1, 7, 333, 1000, 127, 129, 3203}) {
    const auto part = renderFrom(pieces, at, size);
    joined.insert(joined.end(), part.begin(), part.end());
    at += size;
  }
  ASSERT_EQ(joined.size(), once.size());
  for (std::size_t i = 0; i < once.size(); ++i)
    ASSERT_NEAR(joined[i], once[i], 1e-6) << i;
}

}  // namespace
}  // namespace pellora
