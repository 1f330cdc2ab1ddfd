// OfflineOutput: an audio output without a device. Its owner pulls frames by hand, which runs
// the renderer exactly as a device callback would; tests and tools listen through it.
#pragma once

#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/sample_clock.h"

namespace pellora {

class OfflineOutput final : public AudioOutput {
 public:
  OfflineOutput(AudioRenderer& renderer, int sampleRate)
      : renderer_(renderer), clock_(sampleRate) {}
  OfflineOutput(const OfflineOutput&) = delete;
  OfflineOutput& operator=(const OfflineOutput&) = delete;

  [[nodiscard]] double currentTime() const override { return clock_.seconds(); }
  [[nodiscard]] int sampleRate() const override { return clock_.sampleRate(); }
  [[nodiscard]] bool suspended() const override { return suspended_; }
  void resume() override { suspended_ = false; }

  // The next `frames` frames. A suspended output renders nothing: the result is empty and
  // the clock stands still, as a paused device calls no callback.
  std::vector<float> pull(int frames);

  [[nodiscard]] std::int64_t frames() const { return clock_.frames(); }

 private:
  AudioRenderer& renderer_;
  SampleClock clock_;
  bool suspended_ = true;
};

// An opener handing out offline outputs; `opened` (when given) sees each one it makes.
AudioOutputOpener offlineOpener(std::function<void(OfflineOutput&)> opened = {});

}  // namespace pellora
