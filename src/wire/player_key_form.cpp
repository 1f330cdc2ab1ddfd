/*
 * Tells the two stored key forms apart by prefix, then holds the rest of the text to that form's
 * exact length and characters.
 */
#include "wire/player_key_form.h"

namespace pellora {

namespace {

constexpr std::size_t kGeneratedLength = 20;
constexpr std::size_t kOlderLength = 24;

bool allOf(std::string_view text, bool (*accept)(char)) {
  for (char c : text) {
    if (!accept(c)) return false;
  }
  return true;
}

bool inKeyAlphabet(char c) {
  return kKeyAlphabet.find(c) != std::string_view::npos;
}

bool isLowerLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isStoredPlayerKey(std::string_view text) {
  if (text.starts_with("bk_")) {
    // The prefix has matched, so at least three characters are there and substr(3) cannot throw.
    const auto rest = text.substr(3);
    return rest.size() == kGeneratedLength && allOf(rest, inKeyAlphabet);
  }
  if (text.starts_with("bp_")) {
    const auto rest = text.substr(3);
    return rest.size() == kOlderLength && allOf(rest, isLowerLetterOrDigit);
  }
  return false;
}

}  // namespace pellora
