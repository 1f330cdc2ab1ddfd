/*
 * Reads minisign keys and signatures from their base64 texts and checks release data against them
 * with libsodium. Parsing peels two layers: the text decodes to a small file of lines, and certain
 * lines decode again to fixed-size binary fields. Checking then goes from the key identifier to
 * the signature over the data or its hash, and last to the trusted comment and its version; the
 * first failure ends it with its message. A release can be checked from memory or from a file on
 * disk, and both ways share the same helper checks. The public functions that parse or verify
 * first make sure that libsodium is ready.
 */
#include "online/update/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/crypto/sodium_ready.h"

namespace pellora::online {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";
// Larger texts are no key or signature of ours: minisign's comments stay under 1 KiB.
constexpr std::size_t kMaxText = 8192;

constexpr const char* kSodiumNotReady = "the signature library cannot start";

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Strict base64 with padding, as minisign writes it; none when any character is off.
std::optional<std::string> fromBase64(std::string_view text) {
  if (text.empty() || text.size() > kMaxText || text.size() % 4 != 0) return std::nullopt;
  // Four characters hold three bytes, so this is the most the text can give; padding makes it
  // less, and the resize below trims the rest. A 74-byte line takes 100 characters: the buffer
  // gets 75 bytes and is cut to 74.
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // No characters are set to be ignored, so a blank or line break inside the text is refused. When
  // an end pointer is passed, libsodium can report success after stopping early at a foreign
  // character, so the end must also be compared with the end of the text.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The lines of a file's text, without their line ends ("\n" or "\r\n").
std::vector<std::string_view> linesOf(std::string_view text) {
  // The lines are views into `text`, so the decoded file must outlive them.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  // Only empty lines at the end are dropped. One in the middle keeps its place, because the
  // parsers find lines by their index.
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

template <std::size_t N>
void copyInto(std::array<std::uint8_t, N>& out, std::string_view bytes) {
  // Reads N bytes without looking at the length of `bytes`, so callers check the decoded size
  // first.
  std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), N, out.begin());
}

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr shortens the count to what is there, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string keyIdText(const KeyId& id) {
  // minisign keeps the identifier little-endian and prints it as one 64-bit number, without
  // leading zeros.
  std::string out;
  // Walks from the last byte, the most significant, down to the first: an id of 01 followed by
  // seven zero bytes becomes 0000000000000001 and is returned as "1".
  for (std::size_t i = id.size(); i-- > 0;) {
    // Two digits and the terminating null.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", id[i]);
    out += digits;
  }
  const std::size_t first = out.find_first_not_of('0');
  // An id of all zeros has no other digit to start from and is given as a single "0".
  return first == std::string::npos ? "0" : out.substr(first);
}

Parsed<MinisignKey> parseMinisignKey(std::string_view text) {
  if (!sodiumReady()) return {std::nullopt, kSodiumNotReady};
  const std::optional<std::string> file = fromBase64(trimmed(text));
  if (!file) return {std::nullopt, "the update key is not valid base64"};
  const std::vector<std::string_view> lines = linesOf(*file);
  if (lines.size() != 2 || !startsWith(lines[0], kUntrusted)) {
    return {std::nullopt, "the update key is not a minisign public key"};
  }
  const std::optional<std::string> line = fromBase64(lines[1]);
  // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key. The fixed offsets
  // below rely on this check.
  if (!line || line->size() != 42) {
    return {std::nullopt, "the update key's key line is malformed"};
  }
  if (line->substr(0, 2) != "Ed") {
    return {std::nullopt, "the update key is for an unknown algorithm"};
  }
  MinisignKey key;
  copyInto(key.keyId, std::string_view(*line).substr(2, 8));
  copyInto(key.key, std::string_view(*line).substr(10, 32));
  return {key, {}};
}

Parsed<MinisignSignature> parseMinisignSignature(std::string_view text) {
  if (!sodiumReady()) return {std::nullopt, kSodiumNotReady};
  const std::optional<std::string> file = fromBase64(trimmed(text));
  if (!file) return {std::nullopt, "the signature is not valid base64"};
  const std::vector<std::string_view> lines = linesOf(*file);
  if (lines.empty() || !startsWith(lines[0], kUntrusted)) {
    return {std::nullopt, "the signature is not a minisign signature"};
  }
  if (lines.size() < 2) return {std::nullopt, "the signature has no signature line"};
  const std::optional<std::string> line = fromBase64(lines[1]);
  // The 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!line || line->size() != 74) {
    return {std::nullopt, "the signature's signature line is malformed"};
  }
  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*line).substr(0, 2);
  // The two marks differ only in the case of the second letter, so the comparison must stay
  // case-sensitive: it decides whether the hash or the file itself is checked.
  if (algorithm == "ED") {
    signature.prehashed = true;
  } else if (algorithm == "Ed") {
    signature.prehashed = false;
  } else {
    return {std::nullopt, "the signature is for an unknown algorithm"};
  }
  copyInto(signature.keyId, std::string_view(*line).substr(2, 8));
  copyInto(signature.signature, std::string_view(*line).substr(10, 64));
  if (lines.size() < 3 || !startsWith(lines[2], kTrusted)) {
    return {std::nullopt, "the signature has no trusted comment"};
  }
  // The label is cut off because the global signature covers only the text after it.
  signature.trustedComment = std::string(lines[2].substr(kTrusted.size()));
  if (lines.size() < 4) return {std::nullopt, "the signature has no global signature"};
  const std::optional<std::string> global = fromBase64(lines[3]);
  if (!global || global->size() != 64) {
    return {std::nullopt, "the signature's global signature is malformed"};
  }
  copyInto(signature.globalSignature, *global);
  // Trailing empty lines are already gone here, so a final line break does not count as an extra
  // line.
  if (lines.size() > 4) return {std::nullopt, "the signature has lines after its end"};
  return {signature, {}};
}

// Splits at single spaces and returns the first match: "timestamp:1 version:1.4.0" gives "1.4.0".
// Doubled spaces make empty tokens, which match nothing, and a bare "version:" gives an empty text
// rather than none.
std::optional<std::string> signedVersion(std::string_view comment) {
  constexpr std::string_view kLabel = "version:";
  while (!comment.empty()) {
    const std::size_t end = comment.find(' ');
    const std::string_view token = comment.substr(0, end);
    if (startsWith(token, kLabel)) return std::string(token.substr(kLabel.size()));
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  return std::nullopt;
}

namespace {

// The checks after the file's own signature: the global signature and the version.
Verdict checkComment(const MinisignSignature& signature, const MinisignKey& key,
                     const std::optional<std::string>& expectedVersion) {
  // The global signature is made over the 64 raw signature bytes followed directly by the comment,
  // so the order and the lack of a separator matter. This ties the comment to this one signature.
  std::string signedPart(signature.signature.begin(), signature.signature.end());
  signedPart += signature.trustedComment;
  if (crypto_sign_verify_detached(signature.globalSignature.data(),
                                  reinterpret_cast<const unsigned char*>(signedPart.data()),
                                  signedPart.size(), key.key.data()) != 0) {
    return {"the signature's trusted comment does not match its global signature"};
  }
  // The version is read only after the global signature has matched, so it comes from a comment
  // the key holder signed.
  if (expectedVersion) {
    const std::optional<std::string> version = signedVersion(signature.trustedComment);
    if (version && *version != *expectedVersion) {
      return {"the signature is for version " + *version + ", not " + *expectedVersion};
    }
  }
  return {};
}

// Comparing ids first gives a clearer message than a failed signature would. A matching id proves
// nothing alone; the signature checks use the key itself.
Verdict checkKeyId(const MinisignSignature& signature, const MinisignKey& key) {
  if (signature.keyId == key.keyId) return {};
  return {"the signature was made with another key (key id " + keyIdText(signature.keyId) +
          ", expected " + keyIdText(key.keyId) + ")"};
}

Verdict checkFileSignature(const unsigned char* message, std::size_t length,
                           const MinisignSignature& signature, const MinisignKey& key) {
  if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) !=
      0) {
    return {"the signature does not match the release file"};
  }
  return {};
}

}  // namespace

Verdict verifyMinisign(std::string_view data, const MinisignSignature& signature,
                       const MinisignKey& key, const std::optional<std::string>& expectedVersion) {
  if (!sodiumReady()) return {kSodiumNotReady};
  if (Verdict v = checkKeyId(signature, key); !v.ok()) return v;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  Verdict file;
  if (signature.prehashed) {
    // The full 64-byte output without a key is BLAKE2b-512, the hash minisign signs in this form.
    // Another length would give a different hash, not a shorter piece of this one.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes, data.size(), nullptr, 0);
    file = checkFileSignature(hash.data(), hash.size(), signature, key);
  } else {
    file = checkFileSignature(bytes, data.size(), signature, key);
  }
  if (!file.ok()) return file;
  return checkComment(signature, key, expectedVersion);
}

Verdict verifyMinisignFile(const std::filesystem::path& file, std::string_view signatureText,
                           std::string_view keyText,
                           const std::optional<std::string>& expectedVersion,
                           std::uintmax_t maxBytes) {
  if (!sodiumReady()) return {kSodiumNotReady};
  const Parsed<MinisignKey> key = parseMinisignKey(keyText);
  if (!key.value) return {key.error};
  const Parsed<MinisignSignature> signature = parseMinisignSignature(signatureText);
  if (!signature.value) return {signature.error};
  // Done before the file is touched, so a signature from another key costs no reading.
  if (Verdict v = checkKeyId(*signature.value, *key.value); !v.ok()) return v;

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return {"the release file cannot be read"};
  // Comes before any read, so the limit also bounds the buffer that the legacy form allocates
  // below.
  if (size > maxBytes) return {"the release file is larger than allowed"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {"the release file cannot be read"};

  if (!signature.value->prehashed) {  // the legacy form signs the whole file at once
    std::string data(static_cast<std::size_t>(size), '\0');
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) {
      return {"the release file cannot be read"};
    }
    return verifyMinisign(data, *signature.value, *key.value, expectedVersion);
  }
  // The prehashed form hashes the file piece by piece: it never sits in memory whole.
  crypto_generichash_state state;
  // The output length given here must equal the one given at the end, and the one verifyMinisign
  // uses, or the same data would hash differently.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> chunk(1 << 16);
  std::uintmax_t read = 0;
  // The last, short read sets the stream's fail state, yet its bytes count, so they are hashed
  // before the loop tests the stream again. A file of 100000 bytes comes as 65536 and then 34464.
  // After an exact multiple of the chunk size, one more read brings 0 bytes and leaves the hash
  // unchanged.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto n = static_cast<std::size_t>(in.gcount());
    read += n;
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()), n);
  }
  // The fail state is normal at the end of a file, so bad() is tested instead. The byte count
  // catches a file that grew or shrank since its size was taken.
  if (in.bad() || read != size) return {"the release file cannot be read"};
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  crypto_generichash_final(&state, hash.data(), hash.size());
  if (Verdict v = checkFileSignature(hash.data(), hash.size(), *signature.value, *key.value);
      !v.ok()) {
    return v;
  }
  // The trusted comment is checked in the same way for both forms; the legacy form reaches this
  // check through verifyMinisign.
  return checkComment(*signature.value, *key.value, expectedVersion);
}

}  // namespace pellora::online
