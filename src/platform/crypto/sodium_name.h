// The name libsodium is loaded by, and the start of every error about it missing. Apart from
// sodium_library.h, so that the code that only names the library need not see its header.
#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The name the build found libsodium under.
[[nodiscard]] std::string configuredSodiumLibrary();

inline constexpr std::string_view kSodiumLibraryMissing = "the sodium library could not be loaded";

}  // namespace pellora
