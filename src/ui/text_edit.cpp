/*
 * Edits a UTF-8 string through two byte offsets, the caret and the anchor; the selection is the
 * range between them, in either order, and is empty when they are equal. Typing replaces a
 * selection, and either deletion removes just the selection when there is one. Arrow, home and end
 * movements go through setCaret(), which takes the anchor along unless the selection is being
 * extended. The boundary helpers step over continuation bytes so that edits work on whole
 * characters.
 */
#include "ui/text_edit.h"

#include <algorithm>

namespace pellora::ui {
namespace {

bool continuation(unsigned char c) {
  // Continuation bytes have the top bits 10: 0xA9 & 0xC0 is 0x80, while 0x41 gives 0x40 and a lead
  // byte such as 0xC3 gives 0xC0.
  return (c & 0xC0) == 0x80;
}

std::size_t previousBoundary(const std::string& s, std::size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(static_cast<unsigned char>(s[i])))
    --i;
  return i;
}

std::size_t nextBoundary(const std::string& s, std::size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(static_cast<unsigned char>(s[i])))
    ++i;
  return i;
}

// The bytes of one well-formed UTF-8 character starting at s[i], or 0 when malformed.
std::size_t characterLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80           ? 1
                        : (c >> 5) == 0x6  ? 2
                        : (c >> 4) == 0xE  ? 3
                        : (c >> 3) == 0x1E ? 4
                                           : 0;
  // The length check comes first so that the loop below doesn't read past the end when a character
  // is cut off.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if (!continuation(static_cast<unsigned char>(s[i + k]))) return 0;
  return n;
}

}  // namespace

std::size_t characterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::ranges::count_if(
      utf8, [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}

std::pair<std::size_t, std::size_t> TextEdit::selection() const {
  return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

std::string TextEdit::selectedText() const {
  const auto [a, b] = selection();
  return value_.substr(a, b - a);
}

void TextEdit::eraseSelection() {
  const auto [a, b] = selection();
  value_.erase(a, b - a);
  // Both offsets must move, since the later one may now lie past the end of the shortened value.
  caret_ = anchor_ = a;
}

bool TextEdit::insert(std::string_view text, std::size_t maxLength) {
  // Keep whole, printable characters only: a field holds one line.
  std::string clean;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = characterLength(text, i);
    // Drops a single byte and tries again at the next, so a bad byte doesn't take the valid text
    // after it along.
    if (n == 0) {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(n == 1 && (c < 0x20 || c == 0x7F))) clean.append(text.substr(i, n));
    i += n;
  }
  const auto [a, b] = selection();
  if (maxLength > 0) {
    // Selected characters don't count, as they are about to be replaced: with 10 characters, 4 of
    // them selected and a limit of 8, 6 are kept and 2 fit.
    const std::size_t kept = characterCount(value_) - characterCount(value_.substr(a, b - a));
    const std::size_t room = maxLength > kept ? maxLength - kept : 0;
    std::size_t bytes = 0, chars = 0;
    while (bytes < clean.size() && chars < room) {
      bytes = nextBoundary(clean, bytes);
      ++chars;
    }
    clean.resize(bytes);
  }
  if (clean.empty()) return false;  // nothing fits: the selection stays
  eraseSelection();
  value_.insert(caret_, clean);
  caret_ = anchor_ = caret_ + clean.size();
  return true;
}

bool TextEdit::backspace() {
  if (hasSelection()) {
    eraseSelection();
    return true;
  }
  if (caret_ == 0) return false;
  const std::size_t from = previousBoundary(value_, caret_);
  value_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
  return true;
}

bool TextEdit::deleteForward() {
  if (hasSelection()) {
    eraseSelection();
    return true;
  }
  if (caret_ >= value_.size()) return false;
  value_.erase(caret_, nextBoundary(value_, caret_) - caret_);
  return true;
}

void TextEdit::left(bool extend) {
  // Without extending, a selection collapses to its left edge and the caret goes no further.
  if (!extend && hasSelection())
    setCaret(selection().first);
  else
    setCaret(previousBoundary(value_, caret_), extend);
}

void TextEdit::right(bool extend) {
  if (!extend && hasSelection())
    setCaret(selection().second);
  else
    setCaret(nextBoundary(value_, caret_), extend);
}

void TextEdit::home(bool extend) {
  setCaret(0, extend);
}

void TextEdit::end(bool extend) {
  setCaret(value_.size(), extend);
}

void TextEdit::selectAll() {
  anchor_ = 0;
  caret_ = value_.size();
}

void TextEdit::setCaret(std::size_t index, bool extend) {
  // Clamping first keeps the read of value_[index] in range; the end of the value is itself a
  // boundary.
  index = std::min(index, value_.size());
  while (index > 0 && index < value_.size() &&
         continuation(static_cast<unsigned char>(value_[index])))
    --index;
  caret_ = index;
  if (!extend) anchor_ = index;
}

void TextEdit::setValue(std::string value) {
  value_ = std::move(value);
  caret_ = anchor_ = value_.size();
}

}  // namespace pellora::ui
