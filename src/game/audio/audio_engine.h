// AudioEngine: the game's sound. Effects are short tones with a fixed envelope; the tune is a
// step sequencer that places its notes up to 0.25 s ahead on the audio clock from a 60 ms
// timer, so a late timer never makes it stumble.
//
// Everything here runs on the interface thread; the synthesizer renders on the output's own
// thread from the voices queued to it. Without an output (before the first unlock, or on a
// machine without sound) every call is silent. Opening a device that is not there costs tens
// of milliseconds, so after a failed try the next one waits five seconds: a burst of presses
// on a machine without sound opens nothing more than once.
#pragma once

#include <memory>
#include <optional>

#include "game/audio/repeating_timers.h"
#include "game/audio/sound.h"
#include "game/audio/synth.h"
#include "platform/audio/audio_output.h"
#include "platform/time/clock.h"

namespace pellora {

class AudioEngine final : public Sound {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr Millis kRetryMs = 5000;  // after a failed open, the next try waits this long

  // `open` makes the output at the first unlock (openSdlAudioOutput in the game); `timers`
  // runs the sequencer and must outlive the engine. `clock` paces the tries after a failed
  // open (none: the process's steady clock); it must outlive the engine.
  AudioEngine(AudioOutputOpener open, RepeatingTimers& timers, const Clock* clock = nullptr);
  ~AudioEngine() override;  // stops the sequencer, then closes the output
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  void unlock() override;
  void setSound(bool on) override { sound_ = on; }
  void setMusic(bool on) override;
  void play(SoundEffect effect, double arg = 0) override;
  void startMusic() override;
  void stopMusic() override;
  void tone(const Tone& tone) override;

  [[nodiscard]] bool hasOutput() const { return ctx_ != nullptr; }
  // Seconds of sound the output has played, by its own clock; 0 without an output.
  [[nodiscard]] double outputTime() const { return ctx_ ? ctx_->currentTime() : 0; }
  [[nodiscard]] bool musicPlaying() const { return musicTimer_.has_value(); }
  [[nodiscard]] bool soundOn() const { return sound_; }
  [[nodiscard]] bool musicOn() const { return music_; }

 private:
  void schedule();  // places every step due within the look-ahead
  [[nodiscard]] bool mayTryOpening() const;
  void toneAt(const Tone& tone, double start);

  std::unique_ptr<Synth> synth_;  // outlives ctx_, which renders it
  AudioOutputOpener open_;
  RepeatingTimers& timers_;
  std::unique_ptr<Clock> ownClock_;  // when the caller gave none
  const Clock* clock_ = nullptr;
  std::optional<Millis> failedAt_;    // when the last try to open found no output
  std::unique_ptr<AudioOutput> ctx_;  // none until the first unlock that finds an output
  bool sound_ = true;
  bool music_ = true;
  bool started_ = false;  // the first unlock has started the music
  std::optional<RepeatingTimers::Id> musicTimer_;
  double nextNote_ = 0;    // audio-clock time of the next step
  std::int64_t step_ = 0;  // steps placed since the music last started
};

}  // namespace pellora
