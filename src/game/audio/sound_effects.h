// The tones of the game's sound effects (config/sound_effect.h names them), each a few tones
// on the effects bus.
#pragma once

#include <vector>

#include "config/sound_effect.h"
#include "game/audio/tone.h"

namespace pellora {

// The tones of `effect` with its numeric argument (0 when not given). Delays count from the
// moment it is played.
[[nodiscard]] std::vector<Tone> soundEffect(SoundEffect effect, double arg = 0);

}  // namespace pellora
