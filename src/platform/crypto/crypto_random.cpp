#include "platform/crypto/crypto_random.h"

#include <sodium.h>

#include <vector>

#include "platform/crypto/sodium_ready.h"

namespace pellora {

bool cryptoRandomBytes(std::span<std::byte> out) {
  if (!sodiumReady()) return false;
  // An empty span may have no buffer at all, which randombytes_buf must not be given.
  if (!out.empty()) randombytes_buf(out.data(), out.size());
  return true;
}

std::optional<std::string> cryptoRandomHex(std::size_t count) {
  std::vector<std::byte> bytes(count);
  if (!cryptoRandomBytes(bytes)) return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(count * 2);
  for (std::byte b : bytes) {
    const auto v = std::to_integer<unsigned>(b);
    hex.push_back(kDigits[v >> 4]);
    hex.push_back(kDigits[v & 0xF]);
  }
  return hex;
}

}  // namespace pellora
