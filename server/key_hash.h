// Player keys are never stored or logged: the service keeps only their SHA-256.
#pragma once

#include <string>
#include <string_view>

namespace pellora::service {

// SHA-256 of `key` in lower-case hexadecimal (64 characters). Keys are 100 random bits or more,
// so the hash cannot be turned back into a key by guessing.
[[nodiscard]] std::string keyHash(std::string_view key);

}  // namespace pellora::service
