// The per-user and system folders Windows names (its "known folders"). Elsewhere there are none
// of these: the caller falls back to its own (SDL's per-user folder, fontconfig's own setup).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pellora {

// The user's local application data folder (kept on this machine, not roamed); none elsewhere.
[[nodiscard]] std::optional<std::filesystem::path> localAppDataFolder();

// The system's fonts folder; none elsewhere.
[[nodiscard]] std::optional<std::filesystem::path> systemFontsFolder();

// `maker`\`product` under the local application data folder, made when missing; none elsewhere
// or when it cannot be made.
[[nodiscard]] std::optional<std::filesystem::path> localDataFolder(std::string_view maker,
                                                                   std::string_view product);

}  // namespace pellora
