/*
 * Base64, file and shell helpers shared by the update tests and by both ways of making a
 * SigningKey. The base64 pair wraps libsodium's calls, which work on buffers sized beforehand, and
 * cuts each result to its true length.
 */
#include "release_signer.h"

#include <sodium.h>

#include <fstream>
#include <sstream>

namespace pellora::online::testing {

std::string toBase64(std::string_view bytes) {
  // The macro's length counts a terminating zero: 3 bytes need 4 characters, so 5 are reserved and
  // the last is cut below.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::string fromBase64(std::string_view text) {
  // Decoded bytes never outnumber the characters, so the text's own size is enough.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return {};
  }
  out.resize(length);
  return out;
}

std::string readBytes(const std::filesystem::path& file) {
  // A file that cannot be opened reads as an empty string, not as an exception.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string shellWord(const std::string& text) {
  std::string out = "'";
  // A single quote cannot stand within single quotes, so it closes them, adds an escaped quote and
  // opens them again: a'b becomes 'a'\''b'.
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace pellora::online::testing
