#include "platform/crypto/crypto_random.h"

#include <sodium.h>

#include <vector>

namespace pellora {

void cryptoRandomBytes(std::span<std::byte> out) {
  // sodium_init is safe to call repeatedly; it picks the system source once. randombytes_buf
  // reads the system's generator directly, so it serves even if the rest of sodium cannot.
  // An empty span may have no buffer at all, which randombytes_buf must not be given.
  if (out.empty()) return;
  [[maybe_unused]] const int ready = sodium_init();
  randombytes_buf(out.data(), out.size());
}

std::string cryptoRandomHex(std::size_t count) {
  std::vector<std::byte> bytes(count);
  cryptoRandomBytes(bytes);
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
