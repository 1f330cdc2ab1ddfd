// The system's cryptographic random source, for the player key and the device identifier.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace pellora {

// Fills `out` with unpredictable bytes. Always succeeds once the process has started.
void cryptoRandomBytes(std::span<std::byte> out);

// `count` unpredictable bytes as lower-case hexadecimal (2 × count characters).
[[nodiscard]] std::string cryptoRandomHex(std::size_t count);

}  // namespace pellora
