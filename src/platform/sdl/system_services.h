// The small services of the desktop: clipboard, the system browser, the per-user data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pellora {

// Puts `text` on the system clipboard; false when there is no clipboard (no window system).
bool writeClipboard(std::string_view text);

// Opens an allowed address (see addressAllowed) in the system's default browser. False when
// the address is refused or the system could not open it; the caller decides what then.
bool openAddress(std::string_view address);

// The folder the game keeps its store in: PELLORA_DATA_DIR when set and not empty, else the
// per-user folder of the system (made when missing): on Windows the local application data's
// brenvo\pellora, elsewhere SDL's preference folder; none when neither exists.
[[nodiscard]] std::optional<std::filesystem::path> dataFolder();

// Wakes the window's event wait from any thread (work finished off the interface thread).
void wakeEventLoop();
// Asks the window's loop to end as if the window were closed (any thread).
void requestQuit();

}  // namespace pellora
