/*
 * Checks how a stack of layers shares out input, damage and drawing. The fixture fills the stack
 * with fake layers that write what reaches them into one common log. A test then sets their flags
 * or sends events, and compares the stack's answers and the log with what it expects. The stack
 * keeps state between calls, namely who holds a press and what was last shown, so the order of
 * calls within a test matters.
 */
#include "app/layers/layer_stack.h"

#include <gtest/gtest.h>

#include <functional>

#include "boot_fakes.h"

namespace pellora::app {
namespace {

using testing::FakeLayer;
using testing::Log;

struct LayerStackTest : ::testing::Test {
  // Declared before the layers because they are built with it, and members are initialised in
  // declaration order.
  Log log;
  // The hud's and the panel's boxes do not overlap: (50, 50) lies in the first, (550, 550) in the
  // second and (300, 300) in neither.
  FakeLayer hud{log, "hud", stacking::kHud, {0, 0, 100, 100}};
  FakeLayer cards{log, "cards", stacking::kCards, {0, 0, 1000, 1000}};
  FakeLayer toasts{log, "toasts", stacking::kToasts, {0, 0, 1000, 1000}};
  FakeLayer panel{log, "panel", stacking::kHubPanel, {500, 500, 100, 100}};
  LayerStack stack;

  void SetUp() override {
    toasts.takes = false;  // toasts never take input
    cards.shown = false;
    // Added out of stacking order on purpose: a stack that kept the order of adding would fail the
    // ordering test.
    for (FakeLayer* layer : {&toasts, &panel, &hud, &cards})
      stack.add(*layer);
  }
};

TEST_F(LayerStackTest, OrdersVisibleLayersByStackingOrderAndAddsEachOnce) {
  // The hud is already in the stack from SetUp, so this second add must not list it twice.
  stack.add(hud);
  std::vector<Layer*> expected = {&hud, &panel, &toasts};
  EXPECT_EQ(stack.visibleInOrder(), expected);
  cards.shown = true;
  // The order changes after the layer was added, so the stack must go by its present value, not
  // one remembered from add.
  cards.order_ = stacking::kCardsShown;
  expected = {&hud, &cards, &panel, &toasts};
  EXPECT_EQ(stack.visibleInOrder(), expected);
}

TEST_F(LayerStackTest, OffersInputTopFirstByHitTestAndPassesTheRestThrough) {
  struct Case {
    InputEvent event;
    bool taken;
    std::string by;
  };
  const Case cases[] = {
      {PointerDown{550, 550, 0}, true, "panel PointerDown"},
      {PointerDown{50, 50, 0}, true, "hud PointerDown"},
      {PointerDown{300, 300, 0}, false, ""},  // only the toasts lie there: to the surface
      {Wheel{50, 50, 0, 10}, true, "hud Wheel"},
      {KeyDown{"Escape", false}, true, "panel KeyDown"},  // keys to the topmost taking input
  };
  for (const Case& c : cases) {
    // This also drops the release sent at the end of the case before, which the layer holding that
    // press logs.
    log.clear();
    EXPECT_EQ(stack.dispatch(c.event), c.taken) << testing::eventName(c.event);
    EXPECT_EQ(log, c.taken ? Log{c.by} : Log{});
    stack.dispatch(PointerUp{0, 0, 0});  // end any press
  }
}

TEST_F(LayerStackTest, APressKeepsItsMovesAndReleaseWithWhoeverTookIt) {
  EXPECT_TRUE(stack.dispatch(PointerDown{50, 50, 0}));
  EXPECT_TRUE(stack.dispatch(PointerMove{550, 550, true}));  // over the panel, still the hud's
  EXPECT_TRUE(stack.dispatch(PointerUp{550, 550, 0}));
  EXPECT_EQ(log, (Log{"hud PointerDown", "hud PointerMove", "hud PointerUp"}));

  log.clear();
  EXPECT_FALSE(stack.dispatch(PointerDown{300, 300, 0}));   // a drag on the surface
  EXPECT_FALSE(stack.dispatch(PointerMove{50, 50, true}));  // crosses the hud: not its
  EXPECT_FALSE(stack.dispatch(PointerUp{50, 50, 0}));
  EXPECT_TRUE(log.empty());

  EXPECT_TRUE(stack.dispatch(PointerMove{50, 50, false})) << "hovering is offered again";
}

TEST_F(LayerStackTest, RemovingTheHolderEndsItsPress) {
  EXPECT_TRUE(stack.dispatch(PointerDown{550, 550, 0}));
  stack.remove(panel);
  EXPECT_FALSE(stack.contains(panel));
  log.clear();
  // No remaining layer takes input at (300, 300), so a release that is taken or logged here could
  // only have gone to the removed panel.
  EXPECT_FALSE(stack.dispatch(PointerUp{300, 300, 0}));
  EXPECT_TRUE(log.empty());
}

// A layer that tells what it changed: the particles.
class TellingLayer final : public Layer {
 public:
  std::vector<gfx::Rect> next;
  [[nodiscard]] int order() const override { return stacking::kParticles; }
  [[nodiscard]] bool visible() const override { return true; }
  [[nodiscard]] bool takesInput() const override { return false; }
  [[nodiscard]] bool hitTest(gfx::Point) const override { return false; }
  bool input(const InputEvent&) override { return false; }
  void tick(double) override {}
  void draw(gfx::Canvas&, gfx::Size) override {}
  // Constantly wanting frames must not by itself make the damage whole, since this layer says
  // exactly what changed.
  [[nodiscard]] bool wantsFrame() const override { return true; }
  // Hands the boxes over and empties the list, so a box is reported once and a second call finds
  // none.
  [[nodiscard]] gfx::Damage takeDamage() override {
    gfx::Damage taken;
    for (const gfx::Rect& box : next)
      taken.add(box);
    next.clear();
    return taken;
  }
};

TEST_F(LayerStackTest, DamageIsTheToldBoxesUnlessALayerThatCannotTellChanged) {
  TellingLayer particles;
  stack.add(particles);
  static_cast<void>(stack.takeDamage());  // the first frame: what is shown now is known
  particles.next = {{1, 2, 3, 4}, {10, 10, 5, 5}};
  const gfx::Damage told = stack.takeDamage();
  ASSERT_FALSE(told.whole());
  EXPECT_EQ(told.boxes().size(), 2u);
  EXPECT_TRUE(stack.takeDamage().none());  // taken once

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases build on each other: the cards stay shown and the panel stays hidden afterwards, and
  // only the hud's animation is switched off again.
  const Case cases[] = {
      {"a layer that cannot tell animates", [this] { hud.animating = true; }},
      {"a layer is shown", [this] { cards.shown = true; }},
      {"a layer is hidden", [this] { panel.shown = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // A told box comes along with each change, yet the answer must still be whole. The stack has
    // to collect the box even then, or it would turn up in the settled answer below, which must be
    // empty.
    particles.next = {{1, 2, 3, 4}};
    EXPECT_TRUE(stack.takeDamage().whole());
    hud.animating = false;
    const gfx::Damage settled = stack.takeDamage();  // settled again: boxes only
    EXPECT_FALSE(settled.whole());
    EXPECT_TRUE(settled.none());
  }
}

// A visible layer that covers the window hides what lies beneath: only it and the layers
// above it are drawn. A hidden one hides nothing.
TEST_F(LayerStackTest, DrawsFromTheTopmostVisibleLayerThatCoversTheWindow) {
  cards.shown = true;
  struct Case {
    bool hudCovers, cardsCovers, cardsShown;
    Log drawn;
    bool covered;
  };
  // Covered does not mean that something was skipped: in the second row the hud covers but is the
  // lowest layer, so all four are still drawn. In the last row the cards would cover but are
  // hidden, so the hud is drawn and nothing counts as covered.
  const Case cases[] = {
      {false, false, true, {"draw hud", "draw cards", "draw panel", "draw toasts"}, false},
      {true, false, true, {"draw hud", "draw cards", "draw panel", "draw toasts"}, true},
      {false, true, true, {"draw cards", "draw panel", "draw toasts"}, true},
      {true, true, true, {"draw cards", "draw panel", "draw toasts"}, true},
      {false, true, false, {"draw hud", "draw panel", "draw toasts"}, false},
  };
  gfx::Canvas canvas = gfx::Canvas::image(10, 10);
  for (const Case& c : cases) {
    hud.covers = c.hudCovers;
    cards.covers = c.cardsCovers;
    cards.shown = c.cardsShown;
    log.clear();
    stack.draw(canvas, {10, 10});
    EXPECT_EQ(log, c.drawn) << c.hudCovers << c.cardsCovers << c.cardsShown;
    EXPECT_EQ(stack.covered(), c.covered) << c.hudCovers << c.cardsCovers << c.cardsShown;
  }
}

TEST_F(LayerStackTest, WantsAFrameWhileAnyLayerAnimates) {
  EXPECT_FALSE(stack.wantsFrame());
  // The toasts take no input, but their animation still counts.
  toasts.animating = true;
  EXPECT_TRUE(stack.wantsFrame());
}

}  // namespace
}  // namespace pellora::app
