// The font configuration the text engine gives fontconfig where the system has none for it.
// On Windows fontconfig would look for its configuration file beside the program, and the game
// ships none: the configuration is made here instead, naming the system's fonts folder (where
// the colour emoji font, Segoe UI Emoji, lives), a cache folder of the game's, and the families
// to fall back on. Elsewhere the system's own configuration serves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellora {

// The folder fontconfig keeps its cache in on Windows: "fontconfig" in the game's data folder;
// none elsewhere, or without a data folder.
[[nodiscard]] std::optional<std::filesystem::path> fontCacheFolder();

// The configuration as fontconfig's XML, for FcConfigParseAndLoadFromMemory; none where the
// system's own serves. `cacheFolder` is made when missing; without it (or when it cannot be
// named for fontconfig) the configuration has no cache and fonts are scanned at every start.
[[nodiscard]] std::optional<std::string> builtInFontConfiguration(
    const std::optional<std::filesystem::path>& cacheFolder);

}  // namespace pellora
