/*
 * Hashes a key with OpenSSL and writes each byte as two hexadecimal digits, high half first, so a
 * byte of 175 becomes "af".
 */
#include "key_hash.h"

#include <openssl/evp.h>

#include <array>

namespace pellora::service {

std::string keyHash(std::string_view key) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(key.data(), key.size(), digest.data(), &size, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

}  // namespace pellora::service
