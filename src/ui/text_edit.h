// TextEdit: the editing state of a one-line text field (value, caret, selection) and its
// operations. Pure: no drawing, no events. Positions are byte offsets into the UTF-8 value,
// always on character boundaries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace pellora::ui {

// Characters (code points) in UTF-8 text.
[[nodiscard]] std::size_t characterCount(std::string_view utf8);

class TextEdit {
 public:
  TextEdit() = default;
  explicit TextEdit(std::string value)
      : value_(std::move(value)), caret_(value_.size()), anchor_(caret_) {}

  [[nodiscard]] const std::string& value() const { return value_; }
  [[nodiscard]] std::size_t caret() const { return caret_; }
  [[nodiscard]] bool hasSelection() const { return caret_ != anchor_; }
  // The selected byte range [first, second).
  [[nodiscard]] std::pair<std::size_t, std::size_t> selection() const;
  [[nodiscard]] std::string selectedText() const;

  // Types text over the selection. Line breaks and other control characters are dropped; with
  // a `maxLength` (characters, 0: none) only what fits is kept. Returns whether it changed.
  bool insert(std::string_view text, std::size_t maxLength = 0);
  bool backspace();      // the selection, or the character before the caret
  bool deleteForward();  // the selection, or the character after the caret
  void left(bool extend = false);
  void right(bool extend = false);
  void home(bool extend = false);
  void end(bool extend = false);
  void selectAll();
  // Puts the caret at `index` (moved back to a character boundary), extending the selection
  // when asked.
  void setCaret(std::size_t index, bool extend = false);
  void setValue(std::string value);  // caret at the end, nothing selected

  bool operator==(const TextEdit&) const = default;

 private:
  void eraseSelection();

  std::string value_;
  std::size_t caret_ = 0, anchor_ = 0;
};

}  // namespace pellora::ui
