// What the synthesizer costs the audio thread. One device buffer (512 frames, 10.7 ms of
// sound) must render in a small fraction of its own length: the goal is under 0.25 ms at the
// busiest moment the game has (the tune, a win and its stars) and under 1 ms with every voice
// of the pool sounding. `buffer` is the time per buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/audio/music.h"
#include "game/audio/sound_effects.h"
#include "game/audio/synth.h"

namespace pellora {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 512;
constexpr int kBuffers = 64;  // rendered per iteration: 0.68 s of sound

void queue(Synth& synth, const std::vector<Tone>& tones, double at) {
  for (const Tone& t : tones) {
    if (const auto voice = voiceFor(t, at + t.delay)) synth.schedule(*voice);
  }
}

// The tune's first steps with a win and its three stars on top, from 0.4 s: up to 15 voices.
double busiest(Synth& synth) {
  for (int step = 0; step < 3; ++step) {
    const MusicStep notes = musicStep(step);
    if (notes.bass) queue(synth, {*notes.bass}, step * kMusicStep);
    queue(synth, {notes.melody}, step * kMusicStep);
  }
  queue(synth, soundEffect(SoundEffect::win), 0.4);
  for (int i = 0; i < 3; ++i)
    queue(synth, soundEffect(SoundEffect::star, i), 0.45 + 0.28 * i);
  return 0.4;
}

// Every slot of the pool holds a gliding square wave, the dearest shape, for the whole time.
double fullPool(Synth& synth) {
  for (int i = 0; i < Synth::kMaxVoices; ++i) {
    queue(synth, {Tone(220 + i, 1.0, Wave::square, 0.01, 180.0)}, 0);
  }
  return 0;
}

template <double (*Load)(Synth&)>
void renderBuffers(benchmark::State& state) {
  std::vector<float> out(kBuffer);
  int peakVoices = 0;
  for (auto _ : state) {
    auto synth = std::make_unique<Synth>(kRate);
    auto frame = static_cast<std::int64_t>(Load(*synth) * kRate);
    for (int b = 0; b < kBuffers; ++b, frame += kBuffer) {
      synth->render(out, frame);
      peakVoices = std::max(peakVoices, synth->liveVoices());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["voices"] = peakVoices;
  state.counters["buffer"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBuffers),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(renderBuffers<busiest>)->Name("synth/busiest")->Unit(benchmark::kMillisecond);
BENCHMARK(renderBuffers<fullPool>)->Name("synth/fullPool")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora
