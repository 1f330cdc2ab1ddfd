// Sound: what the game asks of its sound engine. The boot, the map, the cards, the board and
// the play flow take it by reference; the AudioEngine is the real one, SilentSound the one
// for headless runs and tests that do not listen.
#pragma once

#include "config/sound_effect.h"
#include "game/audio/tone.h"

namespace pellora {

class Sound {
 public:
  virtual ~Sound() = default;

  // Opens and wakes the audio output; the first time it succeeds it also starts the music
  // (when the music switch is on). Cheap to call on every press, key and touch.
  virtual void unlock() = 0;
  virtual void setSound(bool on) = 0;  // the effects switch; the music is not affected
  virtual void setMusic(bool on) = 0;  // the music switch; off stops the tune, on starts nothing
  // One effect with its argument; nothing with effects off or before the first unlock.
  virtual void play(SoundEffect effect, double arg = 0) = 0;
  virtual void startMusic() = 0;            // from the first step; nothing when already playing
  virtual void stopMusic() = 0;             // notes already placed play out
  virtual void tone(const Tone& tone) = 0;  // one note on its bus; nothing before the unlock
};

// Hears every call and plays nothing.
class SilentSound final : public Sound {
 public:
  void unlock() override {}
  void setSound(bool) override {}
  void setMusic(bool) override {}
  void play(SoundEffect, double = 0) override {}
  void startMusic() override {}
  void stopMusic() override {}
  void tone(const Tone&) override {}
};

}  // namespace pellora
