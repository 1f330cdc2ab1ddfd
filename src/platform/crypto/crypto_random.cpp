#include "platform/crypto/crypto_random.h"

#include <vector>

#include "platform/crypto/sodium_library.h"

namespace pellora {

bool cryptoRandomBytes(std::span<std::byte> out, const std::string& sodiumLibrary) {
  const dynlib::LoadedTable<SodiumApi> sodium = loadSodium(sodiumLibrary);
  if (sodium.table == nullptr) return false;
  // An empty span may have no buffer at all, which randombytes_buf must not be given.
  if (!out.empty()) sodium.table->randombytes_buf(out.data(), out.size());
  return true;
}

std::optional<std::string> cryptoRandomHex(std::size_t count, const std::string& sodiumLibrary) {
  std::vector<std::byte> bytes(count);
  if (!cryptoRandomBytes(bytes, sodiumLibrary)) return std::nullopt;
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
