// The shared pieces of every card: the shade, the card's width and column, its entrance, and
// the sizes of its buttons and links.
#include "game/screens/card_frame.h"

#include <gtest/gtest.h>

#include "game/screens/buttons.h"
#include "game/screens/menu_cards.h"
#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using testing::Shown;

TEST(Card, Is380WideOrTheRoomThereIsAndCentred) {
  struct Case {
    ui::Size window;
    double width;
  };
  for (const Case c : {Case{{1100, 800}, 380}, Case{{412, 800}, 380}, Case{{390, 800}, 358},
                       Case{{360, 520}, 328}}) {
    Shown card(pauseCard(context(), false), c.window);
    const ui::Rect r = card.bounds("card");
    EXPECT_DOUBLE_EQ(r.width, c.width) << c.window.width;
    EXPECT_NEAR(r.center().x, c.window.width / 2, 1e-9);
    EXPECT_NEAR(r.center().y, c.window.height / 2, 0.5);
    const ui::Rect shade = card.bounds("shade");
    EXPECT_DOUBLE_EQ(shade.width, c.window.width);
    EXPECT_DOUBLE_EQ(shade.height, c.window.height);
  }
}

TEST(Card, HoldsItsContentsInOneCentredColumn8PxApart) {
  Shown card(pauseCard(context(), false));
  const ui::Element* column = card.byName("card");
  ASSERT_NE(column, nullptr);
  const ui::Rect box = card.bounds(*column);
  std::vector<ui::Rect> rows;
  for (const ui::Element& k : column->children())
    rows.push_back(card.bounds(k));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_DOUBLE_EQ(rows[0].y - box.y, 3 + 22);  // border and top spacing
  EXPECT_DOUBLE_EQ(box.bottom() - rows[3].bottom(), 3 + 14);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].y - rows[i - 1].bottom(), 8, 1e-9) << i;
    EXPECT_NEAR(rows[i].center().x, box.center().x, 1e-9) << i;
  }
  // The big button spans the inner width and is 62 px high; the main button is 56 px high
  // and at least 120 px wide; the link has 10 px around its text.
  EXPECT_DOUBLE_EQ(rows[1].width, 380 - 2 * 3 - 2 * 20);
  EXPECT_DOUBLE_EQ(rows[1].height, 62);
  EXPECT_DOUBLE_EQ(rows[2].height, 56);
  EXPECT_GE(rows[2].width, 120);
  const ui::Element* linkText = card.byText("Back to map");
  EXPECT_DOUBLE_EQ(rows[3].height, linkText->placed().shaped.size().height + 20);
}

TEST(Card, EntersScaledFromSevenTenthsAndTheShadeFadesIn) {
  Shown card(pauseCard(context(), false));
  const ui::Element* c = card.byName("card");
  const ui::Element* s = card.byName("shade");
  ASSERT_EQ(c->motions().size(), 1u);
  ASSERT_EQ(s->motions().size(), 1u);
  EXPECT_EQ(c->motions()[0].at(0).scale, 0.7);
  EXPECT_EQ(c->motions()[0].at(0).opacity, 0);
  EXPECT_TRUE(c->motions()[0].at(0.35).identity());
  EXPECT_GT(c->motions()[0].at(0.2).scale, 1);  // the spring overshoots
  EXPECT_EQ(s->motions()[0].at(0).opacity, 0);
  EXPECT_TRUE(s->motions()[0].at(0.2).identity());
}

TEST(Card, TheShadeTakesEveryPressAndDoesNothing) {
  Shown card(pauseCard(context(), false));
  for (const ui::Point p : {ui::Point{5, 5}, ui::Point{1090, 790}, ui::Point{550, 20}}) {
    EXPECT_TRUE(card.layer().hitTest(p));
    card.pressed.clear();
    EXPECT_TRUE(card.layer().input(ui::PointerDown{p}));
    card.layer().input(ui::PointerUp{p});
    EXPECT_TRUE(card.pressed.empty());
  }
  // The card's own background takes presses too, and does nothing either.
  const ui::Rect box = card.bounds("card");
  const ui::Point onCard{box.x + 8, box.y + 8};
  card.pressed.clear();
  EXPECT_TRUE(card.layer().input(ui::PointerDown{onCard}));
  card.layer().input(ui::PointerUp{onCard});
  EXPECT_TRUE(card.pressed.empty());
}

TEST(Buttons, SkinsComeFromTheLookup) {
  struct Case {
    Skin skin;
    std::string_view path;
  };
  for (const Case c :
       {Case{Skin::Yellow, "/art/btn-yellow.webp"}, Case{Skin::Green, "/art/btn-green.webp"},
        Case{Skin::Blue, "/art/btn-blue.webp"}}) {
    const ui::Element b = mainButton(context(), c.skin, "Go", act("go", "3"));
    EXPECT_FALSE(b.style.picture.empty()) << c.path;
    EXPECT_EQ(b.style.picture.native(), testing::shared().pictures.get(c.path).native());
    EXPECT_EQ(*b.action(), (ui::Action{"go", "3"}));
  }
  // Without a lookup buttons are drawn bare, and still work.
  const ui::Element bare = bigButton(ScreenContext{}, Skin::Green, "Play", act("go", "1"));
  EXPECT_TRUE(bare.style.picture.empty());
  EXPECT_EQ(*bare.action(), (ui::Action{"go", "1"}));
  const ui::Element round = roundButton(context(), "⚙", "Settings", act("settings"));
  EXPECT_FALSE(round.style.picture.empty());
  EXPECT_EQ(round.label(), "Settings");
}

}  // namespace
}  // namespace pellora::game::screens
