// SampleClock: an output's clock, counted in frames. The audio thread advances it after each
// buffer; the interface thread reads it to place sounds.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "platform/audio/audio_output.h"

namespace pellora {

class SampleClock {
 public:
  explicit SampleClock(int sampleRate) : sampleRate_(sampleRate) {}

  [[nodiscard]] std::int64_t frames() const { return frames_.load(std::memory_order_acquire); }
  [[nodiscard]] double seconds() const {
    return static_cast<double>(frames()) / static_cast<double>(sampleRate_);
  }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }

  // Renders the next out.size() frames and moves the clock past them. One thread only (the
  // audio thread of a device, or the caller of an offline output).
  void feed(AudioRenderer& renderer, std::span<float> out) {
    const std::int64_t first = frames_.load(std::memory_order_relaxed);
    renderer.render(out, first);
    frames_.store(first + static_cast<std::int64_t>(out.size()), std::memory_order_release);
  }

 private:
  int sampleRate_;
  std::atomic<std::int64_t> frames_{0};
};

}  // namespace pellora
