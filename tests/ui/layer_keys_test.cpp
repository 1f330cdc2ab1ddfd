// A layer's keyboard ring: Tab and Shift+Tab move it over the enabled elements that carry an
// action, Enter and Space press the one it is on, and it follows that element across rebuilds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/layer.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

class LayerKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_.resize({400, 300});
    layer_.setDispatcher([this](const Action& a) { actions_.push_back(a); });
    show(card(5));
  }
  // A column of buttons with a disabled one and plain texts among them.
  static Element card(int moves) {
    return column(text("Paused"), Element().size(200, 44).radius(12).action("close"),
                  Element().size(200, 44).radius(12).action("retry").enabled(false),
                  text(std::to_string(moves)), Element().size(200, 44).action("boost", "undo"),
                  Element().size(200, 44).action("map"))
        .gap(8)
        .padding(10);
  }
  void show(Element root) {
    layer_.setRoot(std::move(root));
    layer_.advance(0);
  }
  bool key(std::string name, bool shift = false) {
    return layer_.input(KeyPress{std::move(name), false, shift});
  }
  std::string ring() const {
    const Element* e = layer_.keyFocused();
    return e && e->action() ? e->action()->name : std::string();
  }

  Layer layer_{testing::kit()};
  std::vector<Action> actions_;
};

TEST_F(LayerKeys, TabAndShiftTabGoRoundTheEnabledButtons) {
  EXPECT_EQ(ring(), "");
  struct Step {
    bool shift;
    const char* on;
  };
  // The disabled "retry" and the texts are passed over; the ends wrap round.
  for (const Step s : {Step{false, "close"}, Step{false, "boost"}, Step{false, "map"},
                       Step{false, "close"}, Step{true, "map"}, Step{true, "boost"}}) {
    EXPECT_TRUE(key("Tab", s.shift));
    EXPECT_EQ(ring(), s.on) << (s.shift ? "Shift+Tab" : "Tab");
  }
  EXPECT_TRUE(actions_.empty()) << "moving the ring presses nothing";
}

TEST_F(LayerKeys, ShiftTabFirstStartsFromTheLast) {
  EXPECT_TRUE(key("Tab", true));
  EXPECT_EQ(ring(), "map");
}

TEST_F(LayerKeys, EnterOrSpacePressTheButtonTheRingIsOn) {
  EXPECT_FALSE(key("Enter")) << "without a ring the key goes on to what lies below";
  EXPECT_FALSE(key(" "));
  key("Tab");
  EXPECT_TRUE(key("Enter"));
  key("Tab");
  EXPECT_TRUE(key(" "));
  EXPECT_EQ(actions_, (std::vector<Action>{{"close", ""}, {"boost", "undo"}}));
  EXPECT_FALSE(key("Escape")) << "other keys are not the layer's";
}

TEST_F(LayerKeys, TheRingFollowsItsButtonAcrossARebuild) {
  key("Tab");
  key("Tab");
  ASSERT_EQ(ring(), "boost");
  show(card(4));  // rebuilt after the booster was used
  EXPECT_EQ(ring(), "boost");
  show(column(text("gone")));  // no such button any more
  EXPECT_EQ(ring(), "");
  EXPECT_FALSE(key("Enter"));
}

TEST_F(LayerKeys, APointerPressHidingOrClearingTakeTheRingAway) {
  struct Case {
    const char* name;
    std::function<void(Layer&)> away;
  };
  const std::vector<Case> cases = {
      {"press",
       [](Layer& l) {
         l.input(PointerDown{{390, 290}});
       }},
      {"hidden", [](Layer& l) { l.setVisible(false); }},
      {"cleared", [](Layer& l) { l.clear(); }},
      {"dropped", [](Layer& l) { l.dropKeyFocus(); }},
  };
  for (const Case& c : cases) {
    layer_.setVisible(true);
    show(card(5));
    key("Tab");
    ASSERT_EQ(ring(), "close");
    c.away(layer_);
    layer_.setVisible(true);
    show(card(5));
    EXPECT_EQ(ring(), "") << c.name;
  }
}

TEST_F(LayerKeys, ALayerWithNothingToPressLetsTabThrough) {
  show(column(text("Toast")));
  EXPECT_FALSE(key("Tab"));
  layer_.setInputEnabled(false);
  show(card(5));
  EXPECT_FALSE(key("Tab"));
}

TEST_F(LayerKeys, TheRingIsDrawnAroundItsButton) {
  gfx::Canvas before = gfx::Canvas::image(400, 300);
  before.clear(gfx::Color::rgb(0x40, 0x20, 0x80));
  layer_.draw(before);
  key("Tab");
  EXPECT_TRUE(layer_.wantsFrame());
  gfx::Canvas after = gfx::Canvas::image(400, 300);
  after.clear(gfx::Color::rgb(0x40, 0x20, 0x80));
  layer_.draw(after);
  const std::optional<Rect> box = layer_.screenBounds(*layer_.keyFocused());
  ASSERT_TRUE(box);
  // 4 px outside the button's left edge, half way down: white ring; far away: unchanged.
  const int x = static_cast<int>(box->x - 4 - 1.5), y = static_cast<int>(box->center().y);
  const testing::Rgb ring = testing::pixel(after, x, y);
  EXPECT_TRUE(testing::near(ring, 255, 255, 255, 20)) << ring.r << "," << ring.g << "," << ring.b;
  const testing::Rgb plain = testing::pixel(before, x, y);
  EXPECT_TRUE(testing::near(plain, 0x40, 0x20, 0x80));
  EXPECT_TRUE(testing::near(testing::pixel(after, 395, 295), 0x40, 0x20, 0x80));
}

}  // namespace
}  // namespace pellora::ui
