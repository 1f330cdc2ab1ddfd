// The level card and the daily card: texts in order, the "Hard" badge, stars earned, and the
// actions their buttons run.
#include "game/screens/level_cards.h"

#include <gtest/gtest.h>

#include "game/progress/progression.h"
#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using testing::Shown;

// Builds level cards and daily cards from small hand-made levels, lays them out in a test window
// and reads back their texts, tags, boxes and the actions their buttons run. The usual path is a
// Level, turned into a model by levelCardModel or dailyCardModel, then into elements by levelCard
// or dailyCard, and then shown by Shown, which also does the pressing. levelOf makes a level with
// one "sort" goal, no progress on it and a move budget, so the expected texts follow from two
// numbers. Tests that need more goals or a level number change its result before building the
// model.
Level levelOf(int need, int moves) {
  Level l;
  l.goals = {Goal{"sort", need, 0}};
  l.moves = moves;
  return l;
}

TEST(LevelCard, ShowsTitleGoalsMovesStarsAndButtonsInOrder) {
  struct Case {
    int n;
    Level level;
    std::vector<std::string> texts;
  };
  // The badge goes by the level number alone: 19 has none, while 20 and 130 divide by ten and get
  // "Hard" straight after the title. Whole lists are compared, so an extra, missing or moved text
  // fails too.
  const Case cases[] = {
      {1, levelOf(3, 14), {"Level 1", "Sort 3 colours", "14 moves", "Play", "Back to map"}},
      {19, levelOf(8, 31), {"Level 19", "Sort 8 colours", "31 moves", "Play", "Back to map"}},
      {20,
       levelOf(9, 40),
       {"Level 20", "Hard", "Sort 9 colours", "40 moves", "Play", "Back to map"}},
      {130,
       levelOf(11, 52),
       {"Level 130", "Hard", "Sort 11 colours", "52 moves", "Play", "Back to map"}},
  };
  for (const Case& c : cases) {
    Shown card(levelCard(context(), levelCardModel(c.n, c.level, 0)));
    EXPECT_EQ(card.texts(), c.texts) << c.n;
    EXPECT_EQ(card.byName("hard") != nullptr, c.n % 10 == 0) << c.n;
  }
}

TEST(LevelCard, TheGeneratedLevelsGoalAndBudget) {
  // The expected texts are built from the generated level itself, so retuning the generator's goal
  // or move budget does not break this test. What it guards is that the card shows the numbers of
  // the level it was given.
  const Level level = levelFor(7, *findLook("sort"));
  Shown card(levelCard(context(), levelCardModel(7, level, 2)));
  EXPECT_NE(card.byText("Sort " + std::to_string(level.goals[0].need) + " colours"), nullptr);
  EXPECT_NE(card.byText(std::to_string(level.moves) + " moves"), nullptr);
}

TEST(LevelCard, LightsTheStarsEarnedFromTheLeft) {
  for (int earned = 0; earned <= 3; ++earned) {
    Shown card(levelCard(context(), levelCardModel(4, levelOf(4, 20), earned)));
    const ui::Element* row = card.byName("stars");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // With two stars earned, indices 0 and 1 are lit and index 2 is not. Zero lights none, and
      // the row still holds three stars.
      EXPECT_EQ(row->children()[i].hasTag("lit"), i < earned) << earned << " star " << i;
      EXPECT_TRUE(row->children()[i].motions().empty());  // the level card's stars stand still
    }
    // Big stars 54 px, the middle one 64 px raised 12 px, 10 px apart.
    const ui::Rect a = card.bounds(row->children()[0]), b = card.bounds(row->children()[1]),
                   c = card.bounds(row->children()[2]);
    EXPECT_DOUBLE_EQ(a.width, 54);
    EXPECT_DOUBLE_EQ(b.width, 64);
    EXPECT_NEAR(b.x - a.right(), 10, 1e-9);
    EXPECT_NEAR(c.x - b.right(), 10, 1e-9);
    // y grows downwards, so a star raised by 12 px has a centre 12 less than its neighbour's.
    EXPECT_NEAR(b.center().y, a.center().y - 12, 1e-9);
  }
}

TEST(LevelCard, ButtonsCarryTheLevelNumber) {
  for (const int n : {1, 20, 347}) {
    Shown card(levelCard(context(), levelCardModel(n, levelOf(5, 20), 1)));
    const auto play = card.pressText("Play");
    // ASSERT stops the test here when the press ran nothing; reading play[0] from an empty list
    // would be undefined.
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ(play[0], (ui::Action{"go", std::to_string(n)}));
    const auto back = card.pressText("Back to map");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (ui::Action{"close", ""}));
  }
}

TEST(DailyCard, SaysSameForEveryoneAndNeverHard) {
  // The daily level's own number is never shown, whatever it is (it may be 10, 20, 30 or 40).
  Level daily = levelOf(6, 27);
  // On a level card the number 20 would bring the "Hard" badge, so this value shows that the daily
  // card ignores it.
  daily.n = 20;
  Shown card(dailyCard(context(), dailyCardModel(daily)));
  EXPECT_EQ(card.texts(), (std::vector<std::string>{"Daily level", "Sort 6 colours",
                                                    "27 moves · same for everyone today", "Play",
                                                    "Back to map"}));
  EXPECT_EQ(card.byName("hard"), nullptr);
  EXPECT_EQ(card.byName("stars"), nullptr);
  const auto play = card.pressText("Play");
  ASSERT_EQ(play.size(), 1u);
  // The daily card has its own action instead of "go" with a level number, so the 20 set above
  // does not leak into the button either.
  EXPECT_EQ(play[0], (ui::Action{"godaily", ""}));
  const auto back = card.pressText("Back to map");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], (ui::Action{"close", ""}));
}

TEST(LevelCard, GoalChipsWrapCentred10PxApart) {
  Level many = levelOf(3, 20);
  // Goals with one and two digits are mixed so that the centring is tried with chips whose texts
  // differ in length.
  many.goals = {{"sort", 3, 0}, {"sort", 12, 0}, {"sort", 4, 0}, {"sort", 10, 0}};
  Shown card(levelCard(context(), levelCardModel(3, many, 0)));
  const auto chips = ui::findAll(card.root(), ui::withTag("goal"));
  ASSERT_EQ(chips.size(), 4u);
  const double middle = card.bounds("card").center().x;
  // Chips on one line stand 10 px apart and centred as a group; lines are 10 px apart.
  std::vector<std::vector<ui::Rect>> lines;
  for (const ui::Element* chip : chips) {
    const ui::Rect r = card.bounds(*chip);
    // A chip opens a new line when its top lies more than 1 px below the first chip of the current
    // line; the 1 px absorbs rounding. This needs the chips in layout order, and the empty check
    // must come first because back() needs a line to exist.
    if (lines.empty() || r.y > lines.back().front().y + 1) lines.emplace_back();
    lines.back().push_back(r);
  }
  ASSERT_GE(lines.size(), 2u);  // four do not fit on one line of a card
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& ln = lines[l];
    for (std::size_t i = 1; i < ln.size(); ++i)
      EXPECT_NEAR(ln[i].x - ln[i - 1].right(), 10, 1e-9);
    // The middle of a line is halfway between the left edge of its first chip and the right edge
    // of its last, so a short last line must be centred as well.
    EXPECT_NEAR((ln.front().x + ln.back().right()) / 2, middle, 1e-6) << "line " << l;
    if (l > 0) {
      EXPECT_NEAR(ln.front().y - lines[l - 1].front().bottom(), 10, 1e-9);
    }
  }
}

}  // namespace
}  // namespace pellora::game::screens
