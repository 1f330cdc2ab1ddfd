// The native start of the program: the shell's services, the application context, the
// window, the store and the game's boot, then the loop until the window is closed.
#pragma once

#include <optional>
#include <string_view>

#include "assets/asset_store.h"
#include "platform/sdl/sdl_window.h"

namespace pellora::app {

struct AppContext;

inline constexpr std::string_view kFatalPrefix = "pellora could not start: ";
// Said on standard output by a second copy started on the same data folder, which then
// leaves with status 0.
inline constexpr std::string_view kAlreadyRunning = "pellora is already running";

// The window system's description of the context's window.
[[nodiscard]] WindowSpec windowSpec(const AppContext& context);

// The program's icon from the embedded files ("/icons/pellora-64.png" or the nearest size
// there is); none while the art has no icon.
[[nodiscard]] std::optional<IconImage> programIcon(const AssetStore& assets);

// Runs the program; returns its exit status (0 when the window was closed or another copy
// already runs on the same data folder, 1 when it could not start, after printing why on
// standard error).
int runNative();

}  // namespace pellora::app
