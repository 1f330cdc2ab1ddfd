// A one-line text field in a layer: focus, typing, keys, paste, limits, Enter, and how it
// shows; and selectable text.
#include <gtest/gtest.h>

#include "ui/layer.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

using testing::near;
using testing::pixel;

// The shop's key field: monospaced capitals, at most 40 characters, Enter uses the key.
Element keyField() {
  // The name "key" is the handle the tests use with findByName, fieldValue and setFieldValue.
  // Enter sends the same action name, "usekey", as the button in form(), so both ways end in one
  // dispatcher call.
  return textField("key")
      .placeholder("BRV-XXXXX-XXXXX-XXXXX-XXXXX")
      .maxLength(40)
      .upperCase()
      .onEnter("usekey")
      .face(FontFace::Monospace)
      .fontSize(14)
      .padding(8, 10)
      .size(300, 40)
      .radius(12)
      .background("#00000040"_rgb)
      .focusOutline(2, "#ffe48a"_rgb);
}

// The tree offers a field, a button and a selectable text. Its root blocks input, so a press on
// empty ground is still taken, which the selection test relies on at (390, 290).
Element form() {
  return column(keyField(), Element().size(100, 40).action("usekey").label("Use my key"),
                text("BRV-ABCDE-FGHIJ").name("keytext").selectable())
      .gap(10)
      .padding(20)
      .align(Align::Start)
      .blockInput();
}

// Each test starts with a new 400 by 300 layer that already shows form(). Dispatched actions are
// collected in actions_, and clipboard_ stands in for the system's clipboard, so a test can both
// fill it and read it back.
class Field : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_.resize({400, 300});
    layer_.setDispatcher([this](const Action& a) { actions_.push_back(a); });
    // The pair is a reader and a writer. The reader returns an optional, so nullopt means there is
    // nothing to paste; the writer returns true to report that the copy succeeded.
    layer_.setClipboard({[this] { return clipboard_; },
                         [this](std::string_view t) {
                           clipboard_ = std::string(t);
                           return true;
                         }});
    show();
  }
  // Calling this again replaces the tree with an equal one made of new elements, which is how the
  // rebuild test uses it. advance(0) steps the layer without letting time pass.
  void show() {
    layer_.setRoot(form());
    layer_.advance(0);
  }
  // A failed ASSERT returns from this helper only; the calling test goes on.
  void focus() { ASSERT_TRUE(layer_.press(*findByName(*layer_.root(), "key"))); }
  bool key(std::string name, bool ctrl = false) { return layer_.input(KeyPress{name, ctrl}); }
  bool type(std::string text) { return layer_.input(TextEntry{text}); }
  std::string value() { return layer_.fieldValue("key").value_or("<none>"); }

  Layer layer_{testing::kit()};
  std::vector<Action> actions_;
  std::optional<std::string> clipboard_;
};

TEST_F(Field, APressFocusesItAndTypingFillsIt) {
  EXPECT_FALSE(layer_.wantsTextInput());
  EXPECT_FALSE(type("a"));  // nothing focused: the text goes elsewhere
  focus();
  EXPECT_EQ(layer_.focusedName(), "key");
  EXPECT_TRUE(layer_.wantsTextInput());
  EXPECT_TRUE(layer_.textInputRect().has_value());
  EXPECT_TRUE(type("brv-"));
  EXPECT_TRUE(type("abcde"));
  EXPECT_EQ(value(), "brv-abcde");  // kept as typed; shown in capitals
  EXPECT_TRUE(key("Backspace"));
  EXPECT_EQ(value(), "brv-abcd");
  // Ctrl+A selects the whole value, so the next typed text replaces "brv-abcd" instead of adding
  // to it.
  EXPECT_TRUE(key("a", true));
  type("X");
  EXPECT_EQ(value(), "X");
  // The caret moves from behind the X to before it, so W goes in front.
  key("ArrowLeft");
  type("W");
  EXPECT_EQ(value(), "WX");
}

TEST_F(Field, PasteTakesOneLineWithinTheLimit) {
  focus();
  clipboard_ = "BRV-AAAAA-BBBBB\n";
  key("v", true);
  EXPECT_EQ(value(), "BRV-AAAAA-BBBBB");
  // 15 characters are already there, so only 25 of the 60 fit under the limit of 40. The paste is
  // cut short, not refused.
  clipboard_ = std::string(60, 'Z');
  key("v", true);
  EXPECT_EQ(value().size(), 40u);
  EXPECT_EQ(value().substr(0, 15), "BRV-AAAAA-BBBBB");
  type("more");
  EXPECT_EQ(value().size(), 40u);
  clipboard_.reset();  // an empty clipboard changes nothing
  key("v", true);
  EXPECT_EQ(value().size(), 40u);
  // Setting the value from code obeys the same limit: 50 characters become 40.
  EXPECT_TRUE(layer_.setFieldValue("key", std::string(50, 'q')));
  EXPECT_EQ(value(), std::string(40, 'q'));
}

TEST_F(Field, CopyAndCutTakeTheSelection) {
  focus();
  type("brv-key");
  key("a", true);
  key("c", true);
  EXPECT_EQ(clipboard_, "brv-key");
  EXPECT_EQ(value(), "brv-key");
  // No new Ctrl+A is needed, because copying left the selection in place.
  key("x", true);
  EXPECT_EQ(value(), "");
}

TEST_F(Field, EnterRunsTheOwnersActionAndKeysGoNoFurther) {
  focus();
  type("BRV-1");
  EXPECT_TRUE(key("Enter"));
  ASSERT_EQ(actions_.size(), 1u);
  EXPECT_EQ(actions_[0].name, "usekey");
  EXPECT_EQ(value(), "BRV-1");
  // A focused field takes even the keys it has no use for. "m" leaves the value alone because
  // characters arrive as TextEntry, not as KeyPress.
  for (const char* k : {"m", "Tab", "F5", "ArrowUp"})
    EXPECT_TRUE(key(k)) << k;
  EXPECT_EQ(value(), "BRV-1");
  EXPECT_TRUE(key("Escape"));
  EXPECT_EQ(layer_.focusedName(), "");
  EXPECT_FALSE(key("m"));  // without focus, keys are the game's
  EXPECT_FALSE(key("Enter"));
  EXPECT_EQ(actions_.size(), 1u);
}

TEST_F(Field, PressingElsewhereTakesTheFocus) {
  focus();
  // One press does two things: it takes the focus from the field and runs the button's own action,
  // hence the single entry in actions_.
  layer_.press(*findByLabel(*layer_.root(), "Use my key"));
  EXPECT_EQ(layer_.focusedName(), "");
  EXPECT_FALSE(type("x"));
  EXPECT_EQ(actions_.size(), 1u);
}

TEST_F(Field, TypedTextSurvivesARebuildButNotItsRemoval) {
  focus();
  type("BRV-22");
  show();
  EXPECT_EQ(value(), "BRV-22");
  EXPECT_EQ(layer_.focusedName(), "key");
  // One tree without the field is enough to forget its text, even with no advance() between the
  // two calls.
  layer_.setRoot(column(text("other")));
  layer_.setRoot(form());
  EXPECT_EQ(value(), "");
}

TEST_F(Field, ShowsCapitalsPlaceholderAndFocusRing) {
  // Each picture starts on a new canvas, so nothing of an earlier one can remain in the
  // comparison.
  auto render = [&] {
    gfx::Canvas canvas = gfx::Canvas::image(400, 300);
    layer_.draw(canvas);
    return canvas;
  };
  const Rect box = *layer_.screenBounds(*findByName(*layer_.root(), "key"));
  auto textPixels = [&](gfx::Canvas& c) {
    std::vector<gfx::Color> out;
    for (int y = int(box.y) + 8; y < int(box.bottom()) - 8; ++y)
      for (int x = int(box.x) + 10; x < int(box.right()) - 40; ++x)
        out.push_back(c.pixelAt(x, y));
    return out;
  };
  // All three pictures are taken before focus(), so neither caret nor outline can make them
  // differ.
  gfx::Canvas empty = render();
  layer_.setFieldValue("key", "brv-abc");
  gfx::Canvas lower = render();
  layer_.setFieldValue("key", "BRV-ABC");
  gfx::Canvas upper = render();
  EXPECT_NE(textPixels(empty), textPixels(upper));  // the placeholder differs from a key
  EXPECT_EQ(textPixels(lower), textPixels(upper));  // typed small, shown in capitals
  // The 2 px outline outside the field shows only while it has focus.
  const int x = int(box.center().x), y = int(box.y) - 1;
  EXPECT_EQ(pixel(upper, x, y).a, 0);
  focus();
  gfx::Canvas focused = render();
  EXPECT_TRUE(near(pixel(focused, x, y), 0xff, 0xe4, 0x8a, 1));
}

TEST_F(Field, TheCaretBlinksWithoutRepaintingOtherwise) {
  focus();
  layer_.advance(0);
  gfx::Canvas canvas = gfx::Canvas::image(400, 300);
  layer_.draw(canvas);
  EXPECT_FALSE(layer_.wantsFrame());
  const double wait = layer_.nextChangeIn().value();
  EXPECT_NEAR(wait, 0.53, 1e-9);
  // The extra 0.01 s puts the clock clearly past the caret's change instead of exactly on it.
  layer_.advance(wait + 0.01);
  EXPECT_TRUE(layer_.wantsFrame());
  const Rect damage = layer_.damage().value();
  const Rect field = *layer_.screenBounds(*findByName(*layer_.root(), "key"));
  EXPECT_LE(damage.width, field.width + 10);  // only the field
  layer_.draw(canvas);
  EXPECT_FALSE(layer_.wantsFrame());
}

TEST_F(Field, SelectableTextIsSelectedWholeByOnePress) {
  EXPECT_EQ(layer_.selectedText(), "");
  layer_.press(*findByName(*layer_.root(), "keytext"));
  EXPECT_EQ(layer_.selectedText(), "BRV-ABCDE-FGHIJ");
  EXPECT_TRUE(key("c", true));
  EXPECT_EQ(clipboard_, "BRV-ABCDE-FGHIJ");
  layer_.input(PointerDown{{390, 290}});  // the blocking background: the selection goes
  layer_.input(PointerUp{{390, 290}});
  EXPECT_EQ(layer_.selectedText(), "");
  // Selecting by name from code gives the same result as the press above.
  EXPECT_TRUE(layer_.selectText("keytext"));  // as when copying fails
  EXPECT_EQ(layer_.selectedText(), "BRV-ABCDE-FGHIJ");
  EXPECT_FALSE(layer_.selectText("key"));  // a field is not a text
}

}  // namespace
}  // namespace pellora::ui
