#include "game/audio/audio_engine.h"

#include <utility>

#include "game/audio/music.h"
#include "game/audio/sound_effects.h"

namespace pellora {

AudioEngine::AudioEngine(AudioOutputOpener open, RepeatingTimers& timers, const Clock* clock)
    : synth_(std::make_unique<Synth>(kSampleRate)),
      open_(std::move(open)),
      timers_(timers),
      ownClock_(clock != nullptr ? nullptr : std::make_unique<SteadyClock>()),
      clock_(clock != nullptr ? clock : ownClock_.get()) {}

AudioEngine::~AudioEngine() {
  stopMusic();
  ctx_.reset();
}

bool AudioEngine::mayTryOpening() const {
  return !failedAt_ || clock_->now() - *failedAt_ >= kRetryMs;
}

void AudioEngine::unlock() {
  if (!ctx_) {
    // Every press unlocks, some twice (the window and the button both do): without a device,
    // each try would stall the interface thread, so a failed one holds the next back.
    if (!mayTryOpening()) return;
    if (open_) ctx_ = open_(*synth_, kSampleRate);
    if (!ctx_) {
      failedAt_ = clock_->now();
      return;
    }
  }
  if (ctx_->suspended()) ctx_->resume();
  if (!started_) {
    started_ = true;
    startMusic();
  }
}

void AudioEngine::setMusic(bool on) {
  music_ = on;
  if (!on) stopMusic();
}

void AudioEngine::play(SoundEffect effect, double arg) {
  if (!sound_ || !ctx_) return;
  const double now = ctx_->currentTime();  // one moment for every tone of the effect
  for (const Tone& t : soundEffect(effect, arg))
    toneAt(t, now + t.delay);
}

void AudioEngine::tone(const Tone& tone) {
  if (ctx_) toneAt(tone, ctx_->currentTime() + tone.delay);
}

void AudioEngine::toneAt(const Tone& tone, double start) {
  if (start + tone.d + kToneTail <= ctx_->currentTime()) return;  // would be over already
  if (const auto voice = voiceFor(tone, start)) synth_->schedule(*voice);
}

void AudioEngine::startMusic() {
  if (!ctx_ || !music_ || musicTimer_) return;
  nextNote_ = ctx_->currentTime() + kMusicLead;
  step_ = 0;
  musicTimer_ = timers_.every(kMusicTimerMs, [this] { schedule(); });
}

void AudioEngine::stopMusic() {
  if (!musicTimer_) return;
  timers_.cancel(*musicTimer_);
  musicTimer_.reset();
}

void AudioEngine::schedule() {
  const double now = ctx_->currentTime();
  while (nextNote_ < now + kMusicLookAhead) {
    const MusicStep notes = musicStep(step_);
    if (notes.bass) toneAt(*notes.bass, nextNote_);
    toneAt(notes.melody, nextNote_);
    nextNote_ += kMusicStep;
    ++step_;
  }
}

}  // namespace pellora
