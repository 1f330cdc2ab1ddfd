/*
 * Refuses an address with a space or control character anywhere, then accepts it only when more
 * text follows one of the listed prefixes.
 */
#include "platform/sdl/address_policy.h"

#include <array>

namespace pellora {

namespace {

// Only `text` is folded, so `prefix` must be in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool addressAllowed(std::string_view address) {
  // Unsigned, as bytes from 0x80 up would be refused as negative chars.
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  static constexpr std::array<std::string_view, 4> kPrefixes = {"http://", "https://",
                                                                "mailto:", "tel:"};
  for (std::string_view prefix : kPrefixes) {
    if (startsWithNoCase(address, prefix)) return address.size() > prefix.size();
  }
  return false;
}

}  // namespace pellora
