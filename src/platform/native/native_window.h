// The window as the system knows it, for what SDL does not do the game's way. Windows only:
// elsewhere nothing is done and none is known. `window` is the system's handle of the window
// (an HWND on Windows, from SDL_GetWindowWMInfo).
#pragma once

#include <optional>

namespace pellora {

// The icon resource of the program file: images of 16 to 256 pixels.
inline constexpr int kProgramIconResource = 32512;

// The side of the icon to load for a size the system reports: a system that reports less than
// 1 pixel gets 32.
[[nodiscard]] constexpr int iconSide(int reported) {
  return reported < 1 ? 32 : reported;
}

// Gives the window the program's own icon, loaded from the resource at the system's icon sizes
// (the big one for the task bar and Alt+Tab, the small one for the title bar). False when the
// program file has no such icon or there is no system to ask.
bool setProgramIcon(void* window);

// Device pixels per logical pixel for the window: its monitor's DPI over 96. None elsewhere.
[[nodiscard]] std::optional<double> windowDpiScale(void* window);

}  // namespace pellora
