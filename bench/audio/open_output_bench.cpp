// What one try to open the sound device costs the thread that makes it, on whatever audio this
// machine has. Without a device every try fails; the game makes one at the first input and at
// most one every 5 s after that, on the interface thread, so this is the longest input waits.
#include <benchmark/benchmark.h>

#include <span>

#include "platform/audio/sdl_audio_output.h"

namespace {

class Silence final : public pellora::AudioRenderer {
 public:
  void render(std::span<float> out, std::int64_t) override {
    for (float& sample : out)
      sample = 0;
  }
};

void BM_OpenSoundDevice(benchmark::State& state) {
  Silence silence;
  int opened = 0;
  for (auto _ : state) {
    auto output = pellora::openSdlAudioOutput(silence, 48000);
    opened += output != nullptr;
    output.reset();  // closed within the timing: the next try starts from scratch, as the game's
  }
  state.counters["opened"] = opened;
  state.SetLabel(opened == 0 ? "no device: every try failed" : "a device opened");
}
BENCHMARK(BM_OpenSoundDevice)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
