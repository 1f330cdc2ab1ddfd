// Where the game keeps its data (the store, the lock, downloaded updates, the font cache),
// as far as the system names it without the window system's help.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kDataMaker = "brenvo";
inline constexpr std::string_view kDataProduct = "pellora";

// PELLORA_DATA_DIR when set and not empty; else, on Windows, brenvo\pellora in the user's
// local application data folder (made when missing). None otherwise: then SDL's per-user
// folder serves.
[[nodiscard]] std::optional<std::filesystem::path> ownDataFolder();

}  // namespace pellora
