// Synth: the game's software synthesizer. The interface thread queues voices (an oscillator
// through its own gain stage into a bus, started and stopped at times on the audio clock);
// the audio thread renders them through the buses and the master gain into the output.
//
//   voice: oscillator (frequency timeline) -> gain (gain timeline) -> bus (sfx | mus)
//   sfx (gain 1) + mus (gain 0.22) -> master (gain 0.8) -> output, clipped to [-1, 1]
//
// render() is real-time safe: voices live in a fixed pool, commands come through a lock-free
// ring, and nothing allocates or locks.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/audio/param_timeline.h"
#include "game/audio/wave.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/spsc_ring.h"

namespace pellora {

enum class Bus : std::uint8_t { sfx, mus };

// One oscillator and its gain stage, as queued. Times are seconds on the audio clock. The
// oscillator sounds from the first frame at or after `start` to the last frame before `stop`;
// one whose start has passed begins at once, its timelines read at the real time.
struct Voice {
  Wave shape = Wave::sine;
  Bus bus = Bus::sfx;
  double start = 0;
  double stop = 0;
  ParamTimeline frequency{440};  // Hz
  ParamTimeline gain{1};
};

// Gains of the three stages every voice passes on its way out.
struct BusGains {
  float master = 0.8f;
  float sfx = 1.0f;
  float mus = 0.22f;
};

class Synth final : public AudioRenderer {
 public:
  static constexpr int kMaxVoices = 64;     // sounding at once; more are dropped
  static constexpr int kQueueSize = 256;    // voices waiting for the audio thread
  static constexpr int kBlockFrames = 128;  // frames rendered per pass over the voices

  explicit Synth(int sampleRate, BusGains gains = {}) : sampleRate_(sampleRate), gains_(gains) {}
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  // Interface thread: queues a voice for the audio thread. False when the queue is full.
  bool schedule(const Voice& voice) { return queue_.push(voice); }

  // Audio thread (or an offline output's owner).
  void render(std::span<float> out, std::int64_t firstFrame) override;

  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  [[nodiscard]] int liveVoices() const;  // on the rendering thread: voices not yet stopped

 private:
  struct Slot {
    Voice voice;
    std::int64_t startFrame = 0;
    std::int64_t stopFrame = 0;
    double phase = 0;  // cycles, in [0, 1)
    bool live = false;
  };

  void admit(const Voice& voice, std::int64_t now);
  void renderBlock(std::int64_t firstFrame, int count, float* out);
  void addVoice(Slot& slot, std::int64_t firstFrame, int count, float* bus);
  [[nodiscard]] std::int64_t frameAt(double time) const;

  int sampleRate_;
  BusGains gains_;
  SpscRing<Voice, kQueueSize> queue_;
  std::array<Slot, kMaxVoices> slots_{};
};

}  // namespace pellora
