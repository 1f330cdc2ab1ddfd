// Editing a one-line field: typing, deleting, moving, selecting, limits.
#include "ui/text_edit.h"

#include <gtest/gtest.h>

#include <functional>

namespace pellora::ui {
namespace {

// One row of the table. The steps run on a field built from start, and then text, caret and
// selection are all compared, so a step that leaves a stale selection behind fails even when its
// text is right.
struct EditCase {
  const char* name;
  std::string start;  // the caret starts at the end
  std::function<void(TextEdit&)> steps;
  std::string value;
  // A byte offset into value, not a count of characters: setCaret(1) on a text that starts with a
  // two-byte é lands inside that letter and snaps back to 0.
  std::size_t caret;
  std::string selected;
};

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, EndsWithTheExpectedTextCaretAndSelection) {
  const EditCase& c = GetParam();
  TextEdit edit(c.start);
  c.steps(edit);
  EXPECT_EQ(edit.value(), c.value);
  EXPECT_EQ(edit.caret(), c.caret);
  EXPECT_EQ(edit.selectedText(), c.selected);
}

// A plain arrow key with a selection only collapses it. In "abcd" two shifted lefts bring the
// caret from 4 to 2, and the plain left then stays at 2 instead of going on to 1. In the malformed
// case, 0xff never occurs in UTF-8 and 0xc3 needs a continuation byte, which z is not, so "az"
// remains. The last argument turns the row's name into the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Field, Editing,
    ::testing::Values(
        EditCase{"typing", "", [](TextEdit& e) { e.insert("ab"), e.insert("c"); }, "abc", 3, ""},
        EditCase{"typingInTheMiddle", "ad", [](TextEdit& e) { e.left(), e.insert("bc"); }, "abcd",
                 3, ""},
        EditCase{"backspaceAtTheEnd", "abc", [](TextEdit& e) { e.backspace(); }, "ab", 2, ""},
        EditCase{"backspaceAtTheStart", "abc", [](TextEdit& e) { e.home(), e.backspace(); }, "abc",
                 0, ""},
        EditCase{"backspaceTakesAWholeCharacter", "caf\xc3\xa9", [](TextEdit& e) { e.backspace(); },
                 "caf", 3, ""},
        EditCase{"deleteForward", "abc", [](TextEdit& e) { e.home(), e.deleteForward(); }, "bc", 0,
                 ""},
        EditCase{"selectAllThenType", "old key", [](TextEdit& e) { e.selectAll(), e.insert("N"); },
                 "N", 1, ""},
        EditCase{"selectAllThenBackspace", "old", [](TextEdit& e) { e.selectAll(), e.backspace(); },
                 "", 0, ""},
        EditCase{"selectAll", "key", [](TextEdit& e) { e.selectAll(); }, "key", 3, "key"},
        EditCase{"shiftSelectsLeftward", "abcd", [](TextEdit& e) { e.left(true), e.left(true); },
                 "abcd", 2, "cd"},
        EditCase{"leftCollapsesASelectionToItsStart", "abcd",
                 [](TextEdit& e) { e.left(true), e.left(true), e.left(); }, "abcd", 2, ""},
        EditCase{"rightCollapsesToItsEnd", "abcd",
                 [](TextEdit& e) { e.home(), e.right(true), e.right(); }, "abcd", 1, ""},
        EditCase{"lineBreaksAndTabsAreDropped", "", [](TextEdit& e) { e.insert("BRV-1\r\n2\t3"); },
                 "BRV-123", 7, ""},
        EditCase{"malformedBytesAreDropped", "", [](TextEdit& e) { e.insert("a\xff\xc3z"); }, "az",
                 2, ""},
        EditCase{"caretSnapsToACharacterBoundary", "\xc3\xa9t\xc3\xa9",
                 [](TextEdit& e) { e.setCaret(1); }, "\xc3\xa9t\xc3\xa9", 0, ""},
        EditCase{"setValueMovesTheCaretToTheEnd", "x", [](TextEdit& e) { e.setValue("hello"); },
                 "hello", 5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditLimit, KeepsOnlyWhatFits) {
  struct Case {
    std::string start;
    bool selectAll;
    std::string typed;
    std::string value;
  };
  const Case cases[] = {
      {"", false, "abcdefg", "abcde"},       // a paste longer than the room is cut
      {"abcde", false, "x", "abcde"},        // a full field takes nothing more
      {"abcde", true, "vwxyz123", "vwxyz"},  // a selection's room counts
      {"ab", false, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "ab\xc3\xa9\xc3\xa9\xc3\xa9"},  // characters
  };
  for (const Case& c : cases) {
    TextEdit edit(c.start);
    if (c.selectAll) edit.selectAll();
    // The 5 limits the whole value after the insert, in characters. The é row has room for three
    // more after "ab", which makes 5 characters but 8 bytes.
    edit.insert(c.typed, 5);
    EXPECT_EQ(edit.value(), c.value) << c.start << " + " << c.typed;
  }
}

// The line break is dropped before anything is inserted, so insert reports false and must leave
// the selected "e" alone instead of replacing it with nothing.
TEST(TextEditLimit, AFullFieldKeepsItsSelectionWhenNothingFits) {
  TextEdit edit("abcde");
  edit.left(true);
  EXPECT_FALSE(edit.insert("\n", 5));
  EXPECT_EQ(edit.selectedText(), "e");
}

TEST(CharacterCount, CountsCodePoints) {
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(characterCount("BRV-XXXXX"), 9u);
  // Seven characters in eleven bytes: é takes two and the emoji four.
  EXPECT_EQ(characterCount("h\xc3\xa9llo \xf0\x9f\x8e\xa8"), 7u);
}

}  // namespace
}  // namespace pellora::ui
