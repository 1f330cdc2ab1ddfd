// AudioOutput: a sound output with its own clock, fed by an AudioRenderer on the output's own
// thread. The game's synthesizer is the renderer; the output is either the SDL device or an
// OfflineOutput that renders into memory. Both run the same SampleClock::feed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace pellora {

// Fills buffers of mono float samples at the output's rate. Runs on the audio thread, so it
// must be real-time safe: no allocation, no blocking locks, no logging.
class AudioRenderer {
 public:
  virtual ~AudioRenderer() = default;
  // Writes out.size() frames, the first of which is frame `firstFrame` of the output's clock.
  virtual void render(std::span<float> out, std::int64_t firstFrame) = 0;
};

// An open output. Its clock counts the frames handed to it; it stands still while suspended.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  [[nodiscard]] virtual double currentTime() const = 0;  // seconds rendered so far
  [[nodiscard]] virtual int sampleRate() const = 0;
  [[nodiscard]] virtual bool suspended() const = 0;  // a fresh output starts suspended
  virtual void resume() = 0;
};

// Opens an output rendering `renderer` at `sampleRate` Hz (mono float); none when the platform
// has no audio output. The renderer must outlive the output.
using AudioOutputOpener =
    std::function<std::unique_ptr<AudioOutput>(AudioRenderer& renderer, int sampleRate)>;

}  // namespace pellora
