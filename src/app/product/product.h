// The product's names and version, as the window, the hub and the update check give them.
#pragma once

#include <string_view>

namespace pellora::app {

inline constexpr std::string_view kProductName = "pellora";
inline constexpr std::string_view kVersion = "0.3.2";
inline constexpr std::string_view kDescription = "pellora - a brenvo game";
inline constexpr std::string_view kGameId = "pellora";

}  // namespace pellora::app
