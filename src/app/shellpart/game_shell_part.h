// The game's own parts as the boot starts them: the sound engine (behind the boot's sound
// port) and the game shell (behind the game shell and board ports, with its two panel layers
// in the layer stack).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/boot/ports.h"
#include "platform/audio/audio_output.h"
#include "platform/time/clock.h"

namespace pellora::app {

// Makers of the sound engine and the game shell that share one engine per run of the boot.
// `audio` opens the audio output at the first unlock; none: the game is silent. `today` is
// the local day key the game plays by; none: the system's. `soundClock` paces the tries after
// a failed open (none: the steady clock); it must outlive the makers.
struct GameShellMakers {
  std::function<std::unique_ptr<SoundPort>()> sound;
  std::function<std::unique_ptr<GameShellPort>(BootContext&)> shell;
};

[[nodiscard]] GameShellMakers gameShellMakers(AudioOutputOpener audio,
                                              std::function<std::string()> today = {},
                                              const Clock* soundClock = nullptr);

}  // namespace pellora::app
