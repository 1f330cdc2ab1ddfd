// FrameCounter: a renderer whose every sample tells which frame it is, so a listener can
// check that nothing was lost, repeated or reordered on the way out.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/audio/audio_output.h"

namespace pellora {

// Frame n sounds as ((n mod 480) - 240) / 480: a sawtooth that is never exactly 0.5 off zero
// and never exactly 0, so the paused device's silence is told apart.
inline float frameSample(std::int64_t frame) {
  return (static_cast<float>(frame % 480) - 239.5f) / 480.0f;
}

class FrameCounter final : public AudioRenderer {
 public:
  void render(std::span<float> out, std::int64_t firstFrame) override {
    if (firstFrame != expected_.load()) gaps_.fetch_add(1);
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = frameSample(firstFrame + static_cast<std::int64_t>(i));
    expected_.store(firstFrame + static_cast<std::int64_t>(out.size()));
    calls_.fetch_add(1);
  }
  [[nodiscard]] int gaps() const { return gaps_.load(); }  // buffers that did not follow on
  [[nodiscard]] int calls() const { return calls_.load(); }
  [[nodiscard]] std::int64_t frames() const { return expected_.load(); }

 private:
  std::atomic<std::int64_t> expected_{0};
  std::atomic<int> gaps_{0};
  std::atomic<int> calls_{0};
};

}  // namespace pellora
