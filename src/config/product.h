// The product's names and version, as the window, the hub and the update check give them.
#pragma once

#include <string_view>

namespace pellora::product {

inline constexpr std::string_view kProductName = "pellora";
extern const std::string_view kVersion;  // the build's (PELLORA_VERSION), "0.3.2" by default
inline constexpr std::string_view kDescription = "pellora - a brenvo game";
inline constexpr std::string_view kGameId = "pellora";

// The platform the game ships for. The update check asks for this platform's release manifest
// ("/updates/{game}/{platform}.json") and the daily usage ping names it. The Linux and test
// builds give the same tag: they stand in for the Windows program.
inline constexpr std::string_view kPlatformTag = "windows";

}  // namespace pellora::product
