// The system's cryptographic random source, for the player key and the device identifier,
// through libsodium (loaded when first asked for bytes).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "platform/crypto/sodium_name.h"

namespace pellora {

// Fills `out` with unpredictable bytes, from libsodium loaded by the name `sodiumLibrary`.
// False when none can be made (the library cannot be loaded): `out` is then left as it was
// and must not be used.
[[nodiscard]] bool cryptoRandomBytes(std::span<std::byte> out,
                                     const std::string& sodiumLibrary = configuredSodiumLibrary());

// `count` unpredictable bytes as lower-case hexadecimal (2 × count characters); none when the
// bytes cannot be made.
[[nodiscard]] std::optional<std::string> cryptoRandomHex(
    std::size_t count, const std::string& sodiumLibrary = configuredSodiumLibrary());

}  // namespace pellora
