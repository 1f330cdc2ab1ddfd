// Test releases signed in minisign's formats: key pairs made at test time (without a
// password) and signature files read back as the base64 texts a manifest carries. The Linux
// build signs with the real minisign tool (minisign_tool_key.cpp); the Windows build, whose
// tests run under wine where the tool cannot, with libsodium (sodium_key.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pellora::online::testing {

// Base64 (standard alphabet, padded) of any bytes.
[[nodiscard]] std::string toBase64(std::string_view bytes);
[[nodiscard]] std::string fromBase64(std::string_view text);  // empty when not base64

[[nodiscard]] std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

class SigningKey {
 public:
  // Makes a key pair in `folder` named `name` (name.pub, name.key).
  SigningKey(const std::filesystem::path& folder, const std::string& name);

  // The public key as the PELLORA_UPDATE_KEY setting holds it.
  [[nodiscard]] std::string publicKeyText() const;

  // Signs `file` with this key; the signature file as base64 text. Prehashed unless `legacy`.
  [[nodiscard]] std::string sign(const std::filesystem::path& file,
                                 const std::string& trustedComment, bool legacy = false) const;

 private:
  std::filesystem::path publicFile_;
  std::filesystem::path secretFile_;
};

// One argument for the shell, in single quotes.
std::string shellWord(const std::string& text);

}  // namespace pellora::online::testing
