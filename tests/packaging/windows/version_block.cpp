#include "version_block.h"

#include <cstdint>

namespace pellora::packaging::testing {

namespace {

std::string utf16(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::array<int, 4> versionOf(std::uint32_t high, std::uint32_t low) {
  return {static_cast<int>(high >> 16), static_cast<int>(high & 0xffff),
          static_cast<int>(low >> 16), static_cast<int>(low & 0xffff)};
}

}  // namespace

std::optional<std::string> versionString(const std::string& program, const std::string& key) {
  // A string of the block: its key in UTF-16 ended by a zero, padded with zeros to four bytes,
  // then its value, ended by a zero.
  const std::size_t at = program.find(utf16(key) + std::string(2, '\0'));
  if (at == std::string::npos) return std::nullopt;
  std::size_t start = at + 2 * key.size() + 2;
  while (start + 1 < program.size() && program[start] == '\0' && program[start + 1] == '\0')
    start += 2;
  std::string value;
  for (std::size_t i = start; i + 1 < program.size(); i += 2) {
    if (program[i] == '\0' && program[i + 1] == '\0') return value;
    if (program[i + 1] != '\0') return std::nullopt;  // our blocks hold ASCII only
    value += program[i];
  }
  return std::nullopt;
}

std::optional<NumericVersions> numericVersions(const std::string& program) {
  // VS_FIXEDFILEINFO: its signature, its structure version, then the versions' halves.
  const std::size_t at = program.find(std::string("\xBD\x04\xEF\xFE", 4));
  if (at == std::string::npos || at + 24 > program.size()) return std::nullopt;
  return NumericVersions{versionOf(wordAt(program, at + 8), wordAt(program, at + 12)),
                         versionOf(wordAt(program, at + 16), wordAt(program, at + 20))};
}

}  // namespace pellora::packaging::testing
