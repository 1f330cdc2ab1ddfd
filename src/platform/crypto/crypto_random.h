// The system's cryptographic random source, for the player key and the device identifier,
// through libsodium.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace pellora {

// Fills `out` with unpredictable bytes. False when none can be made (libsodium could not be
// set up): `out` is then left as it was and must not be used.
[[nodiscard]] bool cryptoRandomBytes(std::span<std::byte> out);

// `count` unpredictable bytes as lower-case hexadecimal (2 × count characters); none when the
// bytes cannot be made.
[[nodiscard]] std::optional<std::string> cryptoRandomHex(std::size_t count);

}  // namespace pellora
