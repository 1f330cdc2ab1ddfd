/*
 * Names the key for the window's KeyDown and KeyUp events: a table of fixed names comes first,
 * then letters and digits are read from the code itself, and SDL names the rest.
 */
#include "platform/sdl/key_names.h"

#include <SDL.h>

#include <array>
#include <string_view>
#include <utility>

namespace pellora {

std::string keyName(std::int32_t sdlKeycode) {
  static constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 26> kNamed = {{
      {SDLK_RETURN, "Enter"},
      {SDLK_KP_ENTER, "Enter"},
      {SDLK_ESCAPE, "Escape"},
      {SDLK_BACKSPACE, "Backspace"},
      {SDLK_TAB, "Tab"},
      {SDLK_SPACE, " "},
      {SDLK_DELETE, "Delete"},
      {SDLK_LEFT, "ArrowLeft"},
      {SDLK_RIGHT, "ArrowRight"},
      {SDLK_UP, "ArrowUp"},
      {SDLK_DOWN, "ArrowDown"},
      {SDLK_HOME, "Home"},
      {SDLK_END, "End"},
      // The number pad's digits and plus are the digits and plus of the game's keys.
      {SDLK_KP_PLUS, "+"},
      {SDLK_KP_0, "0"},
      {SDLK_KP_1, "1"},
      {SDLK_KP_2, "2"},
      {SDLK_KP_3, "3"},
      {SDLK_KP_4, "4"},
      {SDLK_KP_5, "5"},
      {SDLK_KP_6, "6"},
      {SDLK_KP_7, "7"},
      {SDLK_KP_8, "8"},
      {SDLK_KP_9, "9"},
      {SDLK_PLUS, "+"},
  }};
  for (const auto& [code, name] : kNamed) {
    if (code == sdlKeycode) return std::string(name);
  }
  // SDL's codes for these keys are their ASCII values, so the cast is enough: 97 gives "a", where
  // SDL's own name would be "A".
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
    return std::string(1, static_cast<char>(sdlKeycode));
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
    return std::string(1, static_cast<char>(sdlKeycode));
  // SDL may reuse the buffer behind this name on a later call; the returned string is a copy.
  return SDL_GetKeyName(sdlKeycode);
}

}  // namespace pellora
