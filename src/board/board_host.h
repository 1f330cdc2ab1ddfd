// What the game shell hands a board when it makes one.
//
//   BoardHost       the host record: changed, sound, colors, art, bg, scene
//   BoardServices   the board's few outside needs: a timer, random numbers, the locale's
//                   thousands separator; each has a working default
//   hostForLook     a host record filled with a look's palette and background colours
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/game_config.h"
#include "config/sound_effect.h"
#include "gfx/color.h"
#include "gfx/picture.h"

namespace pellora {

struct BoardHost {
  // Called after every change of the session the shell must look at (end of a pour, an undo).
  std::function<void()> changed;
  // Plays an effect; the level is 0 when the board gives none.
  std::function<void(SoundEffect effect, double level)> sound;
  std::vector<gfx::Color> colors;  // the look's palette: colour index k is colors[k]
  // Loads a picture by path ("./art/t{k}.webp" is read from the look's art folder); an empty
  // picture when it is missing or not loaded.
  std::function<gfx::Picture(std::string_view path)> art;
  std::array<gfx::Color, 2> bg{};  // background gradient, top and bottom
  // The look's backdrop as it stands now: empty until (or unless) it has loaded.
  std::function<gfx::Picture()> scene;
  bool marks = false;  // the player's colour marks switch: a symbol on every liquid unit
  // An equipped board look: a plate of this colour behind the tubes; none: the look's own.
  std::optional<gfx::Color> plate;
  // An equipped sparkle: the colour of the sparks and of completed tubes' outline; none: the
  // units' own colour for the sparks and gold for the outline.
  std::optional<gfx::Color> sparkle;
};

// Runs `fn` once, `ms` milliseconds from now, on the interface thread. The app adapts its timer
// queue to this; `fn` may outlive the board that set it.
using SetTimeout = std::function<void(int ms, std::function<void()> fn)>;

struct BoardServices {
  SetTimeout setTimeout;  // none: delayed calls run at once
  // Ordinary random numbers in [0, 1) for sparks; none: a generator seeded by the system.
  std::function<double()> random;
  // The separator written between groups of three digits; none: the process locale's.
  std::function<std::string()> thousandsSeparator;
};

// The host fields that come from a look (colors, bg); the callbacks are left for the shell.
[[nodiscard]] BoardHost hostForLook(const Look& look);

}  // namespace pellora
