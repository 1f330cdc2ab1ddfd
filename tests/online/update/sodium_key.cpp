// The test keys made and used with libsodium in minisign's own formats, where the minisign
// tool cannot run (the Windows build's tests under wine). The secret file holds the key's
// identifier and libsodium's secret key, for these tests alone.
#include <sodium.h>

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "release_signer.h"

namespace pellora::online::testing {

namespace {

constexpr std::size_t kIdBytes = 8;

std::string bytesOf(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

SigningKey::SigningKey(const std::filesystem::path& folder, const std::string& name)
    : publicFile_(folder / (name + ".pub")), secretFile_(folder / (name + ".key")) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
  unsigned char id[kIdBytes];
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  randombytes_buf(id, sizeof id);
  crypto_sign_keypair(publicKey, secretKey);
  // minisign names the key by its identifier read as one little-endian number.
  std::uint64_t number = 0;
  for (std::size_t i = kIdBytes; i-- > 0;)
    number = number << 8 | id[i];
  char idText[17];
  std::snprintf(idText, sizeof idText, "%" PRIX64, number);
  writeBytes(publicFile_,
             "untrusted comment: minisign public key " + std::string(idText) + "\n" +
                 toBase64("Ed" + bytesOf(id, sizeof id) + bytesOf(publicKey, sizeof publicKey)) +
                 "\n");
  writeBytes(secretFile_, bytesOf(id, sizeof id) + bytesOf(secretKey, sizeof secretKey));
}

std::string SigningKey::publicKeyText() const {
  return toBase64(readBytes(publicFile_));
}

std::string SigningKey::sign(const std::filesystem::path& file, const std::string& trustedComment,
                             bool legacy) const {
  const std::string secret = readBytes(secretFile_);
  if (secret.size() != kIdBytes + crypto_sign_SECRETKEYBYTES) {
    throw std::runtime_error("not a test key: " + secretFile_.string());
  }
  const auto* secretKey = reinterpret_cast<const unsigned char*>(secret.data() + kIdBytes);
  // Prehashed signatures sign the file's BLAKE2b-512; legacy ones the file itself.
  std::string message = readBytes(file);
  if (!legacy) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), nullptr, 0);
    message = bytesOf(hash, sizeof hash);
  }
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secretKey);
  // The global signature covers the signature and the trusted comment.
  const std::string signed_ = bytesOf(signature, sizeof signature) + trustedComment;
  unsigned char global[crypto_sign_BYTES];
  crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(signed_.data()),
                       signed_.size(), secretKey);
  return toBase64("untrusted comment: signature from minisign secret key\n" +
                  toBase64((legacy ? "Ed" : "ED") + secret.substr(0, kIdBytes) +
                           bytesOf(signature, sizeof signature)) +
                  "\ntrusted comment: " + trustedComment + "\n" +
                  toBase64(bytesOf(global, sizeof global)) + "\n");
}

}  // namespace pellora::online::testing
