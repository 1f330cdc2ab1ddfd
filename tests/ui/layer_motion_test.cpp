// A layer's clock: entrances, keyed toasts that keep their age, transitions between
// rebuilds, pressed buttons, and what needs drawing when.
#include <gtest/gtest.h>

#include "ui/layer.h"
#include "ui/query.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

// canvas_ is kept from frame to frame. bounds() gives the place as shown at the layer's present
// time, with motion applied, so a card of 100 can measure 70. The matcher must find an element,
// since the result is dereferenced unchecked.
class LayerMotion : public ::testing::Test {
 protected:
  void SetUp() override { layer_.resize({400, 300}); }
  Rect bounds(const Match& m) { return *layer_.screenBounds(*findFirst(*layer_.root(), m)); }
  void draw() { layer_.draw(canvas_); }

  Layer layer_{testing::kit()};
  gfx::Canvas canvas_ = gfx::Canvas::image(400, 300);
};

TEST_F(LayerMotion, EntranceStartsAtTheNextAdvance) {
  // The second number is above 1, so the curve overshoots. Halfway through the time it stands at
  // about 1.0488, and the card is 70 + 30 * 1.0488, about 101.5 wide, before it settles at 100.
  const Easing spring{0.3, 1.4, 0.5, 1};
  layer_.setRoot(stack(
      Element().size(100, 100).name("card").motion(Motion::enter(Pose{0, 0.7}, 0.35, spring))));
  layer_.advance(5);  // however long the wait, the card starts small
  EXPECT_DOUBLE_EQ(bounds(withName("card")).width, 70);
  layer_.advance(0.175);
  EXPECT_NEAR(bounds(withName("card")).width, 100 * (0.7 + 0.3 * 1.048828113), 1e-4);
  EXPECT_NEAR(bounds(withName("card")).center().x, 200, 1e-9);  // grows about its centre
  // 0.175 + 0.2 is more than the 0.35 s of the entrance, so the card has exactly its own size.
  layer_.advance(0.2);
  EXPECT_DOUBLE_EQ(bounds(withName("card")).width, 100);
}

TEST_F(LayerMotion, KeyedElementsKeepTheirAgeAcrossRebuilds) {
  // The one string serves as text, key and name. The key ties a toast to its earlier self in a new
  // tree; the name is for finding it here.
  auto toast = [](std::string key) {
    return text(key).size(100, 20).key(key).name(key).motion(
        Motion::leave(Pose{0, 1, 0, 0, -8}, 2.6, 0.4, Easing::linear()));
  };
  layer_.setRoot(column(toast("t1")).align(Align::Center));
  layer_.advance(0);
  layer_.advance(2.0);
  layer_.setRoot(column(toast("t1"), toast("t2")).align(Align::Center));
  layer_.advance(0.8);  // t1 is 2.8 s old, t2 0.8 s
  // Leaving begins at 2.6 s and lasts 0.4 s, so at 2.8 s half of the -8 is applied. The pose moves
  // only what is shown: t2 keeps its place at 20, below the 20 px that t1 still occupies.
  EXPECT_NEAR(bounds(withName("t1")).y, 0 - 4, 1e-9);
  EXPECT_DOUBLE_EQ(bounds(withName("t2")).y, 20);
}

// The keys let the layer match knob and track between two builds. Inside the padding of 3 the
// track has 40 px, so a knob of 20 stands at x = 3 when off and at 3 + 20 = 23 when on.
Element switchRow(bool on) {
  return row(row(Element()
                     .size(20, 20)
                     .radius(10)
                     .background(Color::white())
                     .key("knob")
                     .name("knob")
                     .transition({0.2, Easing::linear()}))
                 .size(46, 26)
                 .padding(3)
                 .radius(13)
                 .justify(on ? Justify::End : Justify::Start)
                 .background(on ? "#3ccf86"_rgb : "#3a4562"_rgb)
                 .key("track")
                 .transition({0.2, Easing::linear()}))
      .align(Align::Start);
}

TEST_F(LayerMotion, ASwitchGlidesToItsNewStateAfterARebuild) {
  layer_.setRoot(switchRow(false));
  layer_.advance(1);
  EXPECT_DOUBLE_EQ(bounds(withName("knob")).x, 3);
  layer_.setRoot(switchRow(true));
  // Straight after the rebuild the knob is still shown at its old place. Half of the 0.2 s then
  // brings it to 3 + 10 = 13.
  layer_.advance(0);
  EXPECT_DOUBLE_EQ(bounds(withName("knob")).x, 3);
  layer_.advance(0.1);
  EXPECT_NEAR(bounds(withName("knob")).x, 13, 1e-9);
  draw();
  // The point x = 2 lies left of the padding, so the knob never covers it. Green is then about (69
  // + 207) / 2 = 138.
  const gfx::Color mid = canvas_.pixelAt(2, 13);  // the track's colour, halfway
  EXPECT_NEAR(mid.g, (0x45 + 0xcf) / 2.0, 3);
  layer_.advance(0.1);
  EXPECT_DOUBLE_EQ(bounds(withName("knob")).x, 23);
  draw();
  EXPECT_NEAR(canvas_.pixelAt(2, 13).g, 0xcf, 1);
  // Rebuilt unchanged, nothing moves.
  layer_.setRoot(switchRow(true));
  layer_.advance(0);
  EXPECT_DOUBLE_EQ(bounds(withName("knob")).x, 23);
}

TEST_F(LayerMotion, APressedButtonSinksWhileHeld) {
  layer_.setRoot(stack(
      Element().size(100, 50).name("b").action("go").pressEffect({Pose{1, 0.98, 0, 0, 2}, 0.08})));
  layer_.advance(0);
  const Rect rest = bounds(withName("b"));
  layer_.input(PointerDown{rest.center()});
  // 0.04 s is half of the effect's 0.08 s, so 1 of the 2 px. The next step goes beyond the end,
  // and the pose stays at its full 2 px and 0.98 for as long as the button is held.
  layer_.advance(0.04);
  EXPECT_NEAR(bounds(withName("b")).center().y, rest.center().y + 1, 1e-9);
  layer_.advance(0.1);
  const Rect held = bounds(withName("b"));
  EXPECT_NEAR(held.center().y, rest.center().y + 2, 1e-9);
  EXPECT_NEAR(held.width, 98, 1e-9);
  layer_.input(PointerUp{rest.center()});
  layer_.advance(0.08);
  EXPECT_EQ(bounds(withName("b")), rest);
}

TEST_F(LayerMotion, AnIdleLayerAsksForNoFrames) {
  layer_.setRoot(
      stack(Element().size(100, 100).motion(Motion::enter(Pose{0}, 0.2, Easing::ease()))));
  // A new tree wants a frame before its first advance, and the whole layer counts as damaged.
  EXPECT_TRUE(layer_.wantsFrame());
  EXPECT_EQ(layer_.damage(), (Rect{0, 0, 400, 300}));
  layer_.advance(0);
  draw();
  layer_.advance(0.1);
  EXPECT_TRUE(layer_.wantsFrame());
  draw();
  // The entrance ended at 0.2 s, between two frames, so the last picture drawn still shows it
  // unfinished.
  layer_.advance(0.15);  // over now: one more frame shows the end
  EXPECT_TRUE(layer_.wantsFrame());
  draw();
  EXPECT_FALSE(layer_.wantsFrame());
  EXPECT_FALSE(layer_.damage().has_value());
  layer_.advance(10);
  EXPECT_FALSE(layer_.wantsFrame());
}

TEST_F(LayerMotion, OnlyWhatMovesIsDamaged) {
  // Even the square around the ring, turned by 45 degrees, spans only 36 * 1.414, about 51 px,
  // which is why 60 is the bound below.
  Element spinner =
      Element().size(36, 36).radius(18).border(4, "#ffffff33"_rgb).motion(Motion::spin(1));
  layer_.setRoot(
      column(text("This takes a few seconds. Your progress is safe."), std::move(spinner))
          .align(Align::Center)
          .justify(Justify::Center));
  layer_.advance(0);
  draw();
  for (int frame = 0; frame < 3; ++frame) {
    layer_.advance(0.016);
    ASSERT_TRUE(layer_.wantsFrame());
    const Rect d = layer_.damage().value();
    EXPECT_LT(d.width, 60);  // the turning ring, never the whole window
    EXPECT_LT(d.height, 60);
    draw();
  }
}

TEST_F(LayerMotion, AnotherPartCanExtendAShownTreeWithoutRestartingIt) {
  // The card's maker tags it; another part later finds it and adds a button to it.
  layer_.setRoot(stack(column(text("Out of moves").bold(), Element().size(200, 40).action("retry"))
                           .tag("results")
                           .name("card")
                           .motion(Motion::enter(Pose{0, 0.7}, 0.35, Easing::linear()))));
  layer_.advance(0);
  layer_.advance(0.1);
  // 0.1 s into a linear 0.35 s the card is about 70 + 30 * 0.286 = 78.6 wide. A restarted entrance
  // would show 70.
  const double widthBefore = bounds(withName("card")).width;
  std::vector<Action> actions;
  layer_.setDispatcher([&](const Action& a) { actions.push_back(a); });
  layer_.edit([](Element& root) {
    Element* card = findFirst(root, withTag("results"));
    // ASSERT_NE is allowed here because the lambda returns void. It leaves the lambda, not the
    // test.
    ASSERT_NE(card, nullptr);
    card->children().insert(card->children().begin() + 1,
                            Element().size(200, 46).action("share", "Out of moves in pellora."));
  });
  EXPECT_NEAR(bounds(withName("card")).width, widthBefore, 1e-9);  // the entrance goes on
  // This ends the entrance, so the presses and the last comparison see the card at its full size.
  layer_.advance(1);
  ASSERT_TRUE(layer_.press(*findByAction(*layer_.root(), "share")));
  layer_.press(*findByAction(*layer_.root(), "retry"));
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].argument, "Out of moves in pellora.");
  EXPECT_EQ(actions[1].name, "retry");
  // The added button stands between the line and the old button.
  EXPECT_LT(bounds(withAction("share")).y, bounds(withAction("retry")).y);
}

TEST_F(LayerMotion, AHiddenLayerNeedsOneFrameToDisappear) {
  layer_.setRoot(stack(text("toast")));
  layer_.advance(0);
  draw();
  EXPECT_FALSE(layer_.wantsFrame());
  // What was drawn has to be wiped from the window once, though the tree itself did not change.
  layer_.setVisible(false);
  EXPECT_TRUE(layer_.wantsFrame());
  draw();
  EXPECT_FALSE(layer_.wantsFrame());
}

}  // namespace
}  // namespace pellora::ui
