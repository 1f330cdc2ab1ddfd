// AudioRig: an AudioEngine playing into an offline output on virtual time. run() moves time on
// a millisecond at a time, rendering that millisecond and then firing due timers, the way
// the device's thread and the interface thread take turns in the game.
#pragma once

#include <memory>
#include <vector>

#include "game/audio/audio_engine.h"
#include "manual_timers.h"
#include "platform/audio/offline_output.h"
#include "platform/time/clock.h"

namespace pellora {

class AudioRig {
 public:
  static constexpr int kRate = AudioEngine::kSampleRate;
  static constexpr int kFramesPerMs = kRate / 1000;

  AudioRig() {
    engine = std::make_unique<AudioEngine>(
        [this](AudioRenderer& renderer, int rate) -> std::unique_ptr<AudioOutput> {
          ++opens;
          if (!available) return nullptr;
          auto made = std::make_unique<OfflineOutput>(renderer, rate);
          output = made.get();
          return made;
        },
        timers, &clock);
  }

  void run(double seconds) {
    const auto ms = static_cast<long>(seconds * 1000 + 0.5);
    for (long i = 0; i < ms; ++i) {
      if (output != nullptr) {
        const std::vector<float> block = output->pull(kFramesPerMs);
        heard.insert(heard.end(), block.begin(), block.end());
      }
      timers.advance(1);
      clock.advance(1);
    }
  }

  [[nodiscard]] double now() const { return output ? output->currentTime() : 0; }
  [[nodiscard]] std::size_t frameOf(double seconds) const {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
  }

  ManualTimers timers;
  ManualClock clock;      // the same virtual time as the timers
  bool available = true;  // whether the platform has an output to open
  int opens = 0;          // attempts to open one
  OfflineOutput* output = nullptr;
  std::vector<float> heard;             // every frame the output has rendered
  std::unique_ptr<AudioEngine> engine;  // last: goes first, while the timers still exist
};

}  // namespace pellora
