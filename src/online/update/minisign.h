// Release signatures: minisign public keys and signatures, checked with libsodium.
//
// The public key is kept as one base64 text of a whole minisign public-key file (its comment
// line and its key line); a signature likewise as one base64 text of a whole minisign
// signature file: an untrusted comment, the signature line, a trusted comment and the global
// signature over the signature and the trusted comment. Both of minisign's algorithms are
// read: Ed25519 over the file itself ("Ed") and Ed25519 over the file's BLAKE2b-512 hash
// ("ED"). A trusted comment may name the version it was signed for as one space-separated
// token "version:V"; then that version must be the one the release claims.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellora::online {

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignKey {
  KeyId keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED": signed the BLAKE2b-512 hash; "Ed": the file itself
  KeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;  // without its "trusted comment: " label
  std::array<std::uint8_t, 64> globalSignature{};
};

template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // what is wrong when there is no value
};

// A public key: base64 text of a public-key file. Blanks around the text are ignored.
[[nodiscard]] Parsed<MinisignKey> parseMinisignKey(std::string_view text);

// A signature: base64 text of a signature file. Blanks around the text are ignored.
[[nodiscard]] Parsed<MinisignSignature> parseMinisignSignature(std::string_view text);

// The version a trusted comment names with a token "version:V"; none when it names none.
[[nodiscard]] std::optional<std::string> signedVersion(std::string_view trustedComment);

// The key identifier as minisign prints it: one 64-bit number in upper-case hexadecimal,
// without leading zeros.
[[nodiscard]] std::string keyIdText(const KeyId& id);

// What a check found: empty `error` when everything holds.
struct Verdict {
  std::string error;
  [[nodiscard]] bool ok() const { return error.empty(); }
};

// Checks `data` against a parsed signature and key: the key identifier, the signature over
// the data (or its hash), the global signature over the trusted comment and, when
// `expectedVersion` is given and the trusted comment names a version, that version.
[[nodiscard]] Verdict verifyMinisign(std::string_view data, const MinisignSignature& signature,
                                     const MinisignKey& key,
                                     const std::optional<std::string>& expectedVersion);

// The same from the texts as the manifest and the settings hold them, for the file at
// `file`. Files larger than `maxBytes` are refused unread.
[[nodiscard]] Verdict verifyMinisignFile(const std::filesystem::path& file,
                                         std::string_view signatureText, std::string_view keyText,
                                         const std::optional<std::string>& expectedVersion,
                                         std::uintmax_t maxBytes);

}  // namespace pellora::online
