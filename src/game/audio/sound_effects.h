// The game's sound effects, each a few tones on the effects bus:
//   "ui"    an action button          "start" a level starts       "swap" a tube picked up
//   "nope"  a refused pour, a locked node                          "pop"  a pour (argument)
//   "make"  a tube completed, a tube added   "star" a results star (argument 0, 1, 2)
//   "lose"  a level lost              "win"   a level won
#pragma once

#include <string_view>
#include <vector>

#include "game/audio/tone.h"

namespace pellora {

// The tones of the effect `name` with its numeric argument (0 when not given); empty for a
// name that is not one of the game's effects. Delays count from the moment it is played.
[[nodiscard]] std::vector<Tone> soundEffect(std::string_view name, double arg = 0);

}  // namespace pellora
