// A layer's input: hit testing and pass-through, dispatch of actions, disabled elements,
// presses that leave their button, scrolling.
#include "ui/layer.h"

#include <gtest/gtest.h>

#include "ui/query.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

// Events go in through click() or layer_.input(), and what they set off is read from actions_.
// Most tests compute their points by hand from the 400 by 300 layer, so changing its size moves
// every centred element away from them.
class LayerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    layer_.resize({400, 300});
    layer_.setDispatcher([this](const Action& a) { actions_.push_back(a); });
  }
  void show(Element root) {
    layer_.setRoot(std::move(root));
    layer_.advance(0);
  }
  // The result is that of the pointer going down, which says whether the layer claims the press.
  // The release is sent in either case, so no press is left hanging for the next step.
  bool click(Point p) {
    const bool taken = layer_.input(PointerDown{p});
    layer_.input(PointerUp{p});
    return taken;
  }
  // ASSERT_NE needs a function returning void, so the check is EXPECT_NE. The reference points
  // into the current tree; look the element up again after a new show().
  const Element& find(const Match& m) {
    const Element* e = findFirst(*layer_.root(), m);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  Layer layer_{testing::kit()};
  std::vector<Action> actions_;
};

// A play HUD's shape: a round pause button top left, a number, two boosters at the bottom
// (the second one empty, so disabled), one with a count badge reaching out of its corner.
Element hud() {
  // The negative anchors push the badge 4 px beyond the booster's top and right edges.
  Element badge = text("3").size(24, 24).anchors(Anchors::topRight(-4, -4));
  return column(row(Element().size(44, 44).radius(22).action("pause").label("Pause"), spacer(),
                    text("120").size(60, 30))
                    .padding(10),
                spacer(),
                row(stack(std::move(badge)).size(62, 62).action("boost", "undo"),
                    Element().size(62, 62).action("boost", "tube").enabled(false))
                    .justify(Justify::Center)
                    .gap(16)
                    .padding(12));
}

TEST_F(LayerInput, OnlyControlsTakeInputElsewhereItPassesThrough) {
  show(hud());
  // The boosters' row: 62 + 16 + 62 = 140 wide, centred: 130 to 270; 12 px above the bottom.
  struct Case {
    Point at;
    bool taken;
    std::optional<Action> action;
  };
  // The boosters span y 226 to 288. The first ends at x = 192 and its badge at 196, so (194, 224)
  // lies outside the booster but on its badge. The second spans 208 to 270, which puts 275 just
  // beside it.
  const Case cases[] = {
      {{32, 32}, true, Action{"pause", ""}},
      {{200, 150}, false, std::nullopt},  // the open middle: to the board
      {{360, 25}, false, std::nullopt},   // a plain number takes nothing
      {{160, 257}, true, Action{"boost", "undo"}},
      {{194, 224}, true, Action{"boost", "undo"}},  // the badge, 4 px out of the corner
      {{239, 257}, true, std::nullopt},             // the empty booster: taken, does nothing
      {{275, 257}, false, std::nullopt},            // beside the row
  };
  for (const Case& c : cases) {
    actions_.clear();
    // hitTest() and a real press must give the same answer for every point.
    EXPECT_EQ(layer_.hitTest(c.at), c.taken) << c.at.x << "," << c.at.y;
    EXPECT_EQ(click(c.at), c.taken) << c.at.x << "," << c.at.y;
    if (c.action) {
      ASSERT_EQ(actions_.size(), 1u) << c.at.x << "," << c.at.y;
      EXPECT_EQ(actions_[0], *c.action);
    } else {
      EXPECT_TRUE(actions_.empty()) << c.at.x << "," << c.at.y;
    }
  }
}

TEST_F(LayerInput, TestsFindAndPressByLabelTextAndAction) {
  show(hud());
  EXPECT_TRUE(layer_.press(find(withLabel("Pause"))));
  EXPECT_TRUE(layer_.press(find(withAction("boost", "undo"))));
  // press() reports whether the press was taken, not whether an action ran. Three presses here
  // return true, yet only two actions are recorded.
  EXPECT_TRUE(layer_.press(find(withAction("boost", "tube"))));  // reached, but disabled
  EXPECT_FALSE(layer_.press(find(withText("120"))));             // nothing takes it
  ASSERT_EQ(actions_.size(), 2u);
  EXPECT_EQ(actions_[0].name, "pause");
  EXPECT_EQ(actions_[1].argument, "undo");
  EXPECT_FALSE(find(withAction("boost", "tube")).enabled());
}

TEST_F(LayerInput, TheTopmostElementTakesThePress) {
  show(stack(Element().size(200, 200).action("under"),
             stack(text("Play")).size(80, 40).action("over")));
  // The small stack is centred at 160 to 240 by 130 to 170, so this point lies over both, and the
  // later child wins. (110, 60) is over the large one only.
  click({200, 150});
  click({110, 60});
  ASSERT_EQ(actions_.size(), 2u);
  EXPECT_EQ(actions_[0].name, "over");  // its label is part of it
  EXPECT_EQ(actions_[1].name, "under");
}

TEST_F(LayerInput, APressCountsOnlyWhenReleasedOverItsElement) {
  show(stack(Element().size(100, 50).action("go", "7")));
  layer_.input(PointerDown{{200, 150}});
  // The move is taken although nothing lies at (10, 10), because the press is still held.
  EXPECT_TRUE(layer_.input(PointerMove{{10, 10}}));
  layer_.input(PointerUp{{10, 10}});
  EXPECT_TRUE(actions_.empty());
  // Leaving the button does not end the press. It spans 150 to 250 by 125 to 175, so (190, 140) is
  // back over it and the release counts.
  layer_.input(PointerDown{{200, 150}});
  layer_.input(PointerMove{{10, 10}});
  layer_.input(PointerMove{{190, 140}});
  layer_.input(PointerUp{{190, 140}});
  ASSERT_EQ(actions_.size(), 1u);
  EXPECT_EQ(actions_[0], (Action{"go", "7"}));
}

TEST_F(LayerInput, AHiddenOrDeafLayerTakesNothing) {
  // With blockInput() even the empty corner is a hit. The later refusals therefore come from the
  // layer being hidden, deaf or cleared, not from a point that misses.
  show(stack(Element().size(100, 50).action("go")).blockInput());
  EXPECT_TRUE(layer_.hitTest({5, 5}));
  layer_.setVisible(false);
  EXPECT_FALSE(layer_.hitTest({200, 150}));
  EXPECT_FALSE(layer_.input(PointerDown{{200, 150}}));
  layer_.setVisible(true);
  layer_.setInputEnabled(false);
  EXPECT_FALSE(layer_.hitTest({200, 150}));
  EXPECT_FALSE(click({200, 150}));
  layer_.setInputEnabled(true);
  layer_.clear();
  EXPECT_FALSE(layer_.hitTest({200, 150}));
  EXPECT_TRUE(actions_.empty());
}

TEST_F(LayerInput, TheDispatcherMayReplaceTheTree) {
  int shown = 0;
  std::function<Element()> card = [&] {
    ++shown;
    return stack(Element().size(100, 50).action("again")).blockInput();
  };
  // The dispatcher runs while the layer is still handling the release, and it replaces the tree
  // that holds the pressed element. One card from show() and one for each of three clicks make 4.
  // No advance() comes between, so a new tree must be ready for presses at once.
  layer_.setDispatcher([&](const Action&) { layer_.setRoot(card()); });
  show(card());
  for (int i = 0; i < 3; ++i)
    click({200, 150});
  EXPECT_EQ(shown, 4);
}

TEST_F(LayerInput, CursorShowsWhatAPressWouldDo) {
  show(column(Element().size(100, 40).action("go"),
              Element().size(100, 40).action("no").enabled(false), textField("name").size(100, 40))
           .align(Align::Start));
  // The three elements are 40 high and stacked from the top, so the points fall on the button, the
  // disabled button, the field and empty ground.
  EXPECT_EQ(layer_.cursorAt({50, 20}), Cursor::Hand);
  EXPECT_EQ(layer_.cursorAt({50, 60}), Cursor::Arrow);
  EXPECT_EQ(layer_.cursorAt({50, 100}), Cursor::Text);
  EXPECT_EQ(layer_.cursorAt({300, 200}), Cursor::Arrow);
}

// ---- Scrolling ----

Element longList() {
  // Five items of 50 make 250 of content in a scroller of 100, so the offset ranges from 0 to 150.
  std::vector<Element> items;
  for (int i = 0; i < 5; ++i)
    items.push_back(Element().height(50).action("item", std::to_string(i)));
  return column(column().addAll(std::move(items)).scroll().height(100).width(200))
      .align(Align::Start);
}

TEST_F(LayerInput, TheWheelScrollsWithinTheContent) {
  show(longList());
  // The reference stays good through the whole test, because turning the wheel does not rebuild
  // the tree.
  const Element& item1 = find(withAction("item", "1"));
  EXPECT_DOUBLE_EQ(layer_.screenBounds(item1)->y, 50);
  // A positive turn moves the contents up: 50 - 30 = 20.
  EXPECT_TRUE(layer_.input(WheelTurn{{100, 50}, 30}));
  EXPECT_DOUBLE_EQ(layer_.screenBounds(item1)->y, 20);
  layer_.input(WheelTurn{{100, 50}, 1000});
  EXPECT_DOUBLE_EQ(layer_.screenBounds(item1)->y, 50 - 150);  // 250 of content in 100
  layer_.input(WheelTurn{{100, 50}, -1000});
  EXPECT_DOUBLE_EQ(layer_.screenBounds(item1)->y, 50);
  EXPECT_FALSE(layer_.input(WheelTurn{{300, 250}, 30}));  // beside it: passes through
  // A press lands on what is shown there now.
  layer_.input(WheelTurn{{100, 50}, 110});
  click({100, 10});
  ASSERT_EQ(actions_.size(), 1u);
  EXPECT_EQ(actions_[0].argument, "2");
}

TEST_F(LayerInput, DraggingScrollsAndCancelsThePress) {
  show(longList());
  layer_.input(PointerDown{{100, 90}});
  // The contents follow the pointer up by 30, so item 1 now spans 20 to 70 and the release at 60
  // is still over it. No action runs all the same: it is the scrolling that cancels the press, not
  // leaving the item.
  layer_.input(PointerMove{{100, 60}});
  layer_.input(PointerUp{{100, 60}});
  EXPECT_TRUE(actions_.empty());
  EXPECT_DOUBLE_EQ(layer_.screenBounds(find(withAction("item", "1")))->y, 20);
}

TEST_F(LayerInput, ScrollPositionSurvivesARebuild) {
  show(longList());
  layer_.input(WheelTurn{{100, 50}, 40});
  // The new scroller is a different element and carries no key, yet it takes over the offset of
  // 40: 50 - 40 = 10.
  show(longList());
  EXPECT_DOUBLE_EQ(layer_.screenBounds(find(withAction("item", "1")))->y, 10);
}

}  // namespace
}  // namespace pellora::ui
