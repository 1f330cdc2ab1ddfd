// The results cards: texts in order for ordinary and daily wins and for a loss, the reward
// line, the card's own share button and its text, the results marker, and the actions.
#include "game/screens/result_cards.h"

#include <gtest/gtest.h>

#include "game/screens/card_frame.h"
#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using testing::Shown;

// The arguments keep the field order of WinCardModel, and the last field is a constant that the
// share texts below expect word for word. Leaving out awards gives an empty list, which stands for
// a win without a reward line.
WinCardModel win(int n, bool daily, int stars, long long score,
                 std::vector<std::string> awards = {}) {
  return {n, daily, stars, score, std::move(awards), "pellora"};
}

// The whole list of texts is compared, so an extra, missing or reordered text fails as well as a
// wrong one. Stars are not text and do not show up here.
TEST(WinCard, ShowsItsContentsInOrder) {
  struct Case {
    const char* what;
    WinCardModel model;
    std::vector<std::string> texts;
  };
  // The rows vary two independent choices. The reward line needs at least one award, and several
  // are joined by spaces. "Challenge a friend" needs three stars on an ordinary level, while the
  // daily level has it even with one star.
  const Case cases[] = {
      {"a replay with 2 stars",
       win(4, false, 2, 1800),
       {"Level 4 complete!", "1,800", "Next level", "Play again"}},
      {"the top level 30 with both boosters",
       win(30, false, 1, 1100, {"+1 ↩️", "+1 🧪"}),
       {"Level 30 complete!", "1,100", "Reward: +1 ↩️ +1 🧪", "Next level", "Play again"}},
      {"level 9 with 3 stars and an undo",
       win(9, false, 3, 2300, {"+1 ↩️"}),
       {"Level 9 complete!", "2,300", "Reward: +1 ↩️", "Next level", "Challenge a friend",
        "Play again"}},
      {"the daily level",
       win(0, true, 3, 12400),
       {"Daily level done!", "12,400", "Back to map", "Challenge a friend", "Play again"}},
      {"the daily level with one star",
       win(0, true, 1, 900),
       {"Daily level done!", "900", "Back to map", "Challenge a friend", "Play again"}},
  };
  for (const Case& c : cases) {
    Shown card(winCard(context(), c.model));
    EXPECT_EQ(card.texts(), c.texts) << c.what;
  }
}

TEST(WinCard, ShareTextOnlyForTheDailyLevelAndThreeStars) {
  struct Case {
    WinCardModel model;
    // No value means that the card must have no share button at all.
    std::optional<std::string> text;
  };
  // The daily flag decides before the stars do: a daily win with three stars still gets the
  // sentence about its score, not the one about three stars.
  const Case cases[] = {
      {win(12, false, 3, 2500), "3 stars on pellora level 12! Can you do it?"},
      {win(12, false, 2, 1900), std::nullopt},
      {win(12, false, 1, 1000), std::nullopt},
      {win(0, true, 1, 1000),
       "I scored 1,000 on today's pellora daily level. Same level for you. Can you beat me?"},
      {win(0, true, 3, 12400),
       "I scored 12,400 on today's pellora daily level. Same level for you. Can you beat me?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shareText(context(), c.model), c.text);
    Shown card(winCard(context(), c.model));
    const ui::Element* share = ui::findFirst(card.root(), ui::withTag("share"));
    // The button must exist exactly when there is a text. After this check a button that was found
    // implies a text, so reading *c.text below is valid.
    ASSERT_EQ(share != nullptr, c.text.has_value());
    if (!share) continue;
    // The action carries the finished text as its argument, so whoever handles it needs no access
    // to the model. The press afterwards checks that the same text arrives through the layer.
    EXPECT_EQ(*share->action(), (ui::Action{"share", *c.text}));
    const auto ran = card.pressElement(share);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].argument, *c.text);
  }
}

TEST(WinCard, ScoresUseTheLocalesGrouping) {
  // The separator is a string, not a single character: U+202F, the narrow no-break space, takes
  // three bytes in UTF-8.
  const std::pair<std::string, std::string> cases[] = {
      {",", "12,400"}, {".", "12.400"}, {"\u202f", "12\u202f400"}, {"'", "12'400"}};
  for (const auto& [separator, shown] : cases) {
    Shown card(winCard(context(separator), win(0, true, 2, 12400)));
    const ui::Element* score = ui::findFirst(card.root(), ui::withTag(kScoreTag));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), shown);
    // The shared sentence has to group its digits with the same separator as the card, so one
    // context setting drives both.
    EXPECT_EQ(shareText(context(separator), win(0, true, 2, 12400)),
              "I scored " + shown +
                  " on today's pellora daily level. Same level for you. Can you beat me?");
  }
}

TEST(WinCard, ButtonsRunNextOrCloseAndRetryOrGoDaily) {
  struct Case {
    bool daily;
    const char* big;
    ui::Action bigAction, again;
  };
  // A daily win has no level to go on to, so its big button closes the card, and playing again
  // must start the daily level rather than retry a numbered one.
  const Case cases[] = {
      {false, "Next level", {"next", ""}, {"retry", ""}},
      {true, "Back to map", {"close", ""}, {"godaily", ""}},
  };
  for (const Case& c : cases) {
    Shown card(winCard(context(), win(c.daily ? 0 : 6, c.daily, 2, 1500)));
    // Each press clears the recorded actions first and the dispatcher only records, so the card
    // stays up and the second press is counted on its own.
    const auto big = card.pressText(c.big);
    ASSERT_EQ(big.size(), 1u) << c.big;
    EXPECT_EQ(big[0], c.bigAction);
    const auto again = card.pressText("Play again");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], c.again);
  }
}

TEST(WinCard, EarnedStarsPopInOneAfterAnother) {
  for (int stars = 1; stars <= 3; ++stars) {
    // The motions are read as data and sampled at chosen times, so it does not matter that Shown
    // has already let two seconds pass.
    Shown card(winCard(context(), win(5, false, stars, 1500)));
    const ui::Element* row = card.byName("stars");
    ASSERT_NE(row, nullptr);
    // Stars not earned stay in the row without the "lit" tag, so there are three children to look
    // at whatever the count.
    for (int i = 0; i < 3; ++i) {
      const ui::Element& s = row->children()[i];
      EXPECT_EQ(s.hasTag("lit"), i < stars);
      // With 2 stars, children 0 and 1 have one motion each and child 2 has none. Stopping here on
      // a mismatch keeps motions()[0] below from reading an empty list.
      ASSERT_EQ(s.motions().size(), i < stars ? 1u : 0u) << stars << " star " << i;
      if (i >= stars) continue;
      const ui::Motion& pop = s.motions()[0];
      // The delays are 0, 0.28 and 0.56 seconds. The times given to at() include the delay, so the
      // third star is sampled at 0.56, 0.76 and 1.06.
      EXPECT_NEAR(pop.delay, 0.28 * i, 1e-12);
      // From a speck, turned back 40°, to the star's own pose over half a second.
      EXPECT_LT(pop.at(pop.delay).scale, 0.01);
      EXPECT_EQ(pop.at(pop.delay).rotate, -40);
      EXPECT_TRUE(pop.at(pop.delay + 0.5).identity());
      EXPECT_GT(pop.at(pop.delay + 0.2).scale, 1);  // the spring overshoots
    }
  }
}

TEST(LoseCard, ListsOnlyTheOpenGoalsWithWhatIsLeft) {
  struct Case {
    bool daily;
    std::vector<Goal> goals;
    std::vector<std::string> texts;
    ui::Action again;
  };
  // The number shown is the target minus what is done: {"sort", 7, 3} gives 4. In the second row 5
  // of 5 is finished and drops out, 6 less 1 gives 5 and 2 less 0 gives 2, in the order of the
  // goals.
  const Case cases[] = {
      {false,
       {{"sort", 7, 3}},
       {"Out of moves", "So close! Still to do:", "4", "Try again", "Back to map"},
       {"retry", ""}},
      {true,
       {{"sort", 5, 5}, {"sort", 6, 1}, {"sort", 2, 0}},
       {"Out of moves", "So close! Still to do:", "5", "2", "Try again", "Back to map"},
       {"godaily", ""}},
  };
  for (const Case& c : cases) {
    Shown card(loseCard(context(), {c.daily, c.goals, "moves"}));
    EXPECT_EQ(card.texts(), c.texts);
    // An icon is not a text, so the comparison above would not notice one missing.
    for (const ui::Element* chip : ui::findAll(card.root(), ui::withTag("goal")))
      EXPECT_NE(ui::findByName(*chip, "goal-icon"), nullptr);
    const auto again = card.pressText("Try again");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], c.again);
    const auto back = card.pressText("Back to map");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], (ui::Action{"close", ""}));
  }
}

TEST(ResultsCards, CarryTheMarkerHeadingAndNoShareOnALoss) {
  // The loss has to stay last, because the checks after the loop pick it by index 2.
  const ui::Element cards[] = {winCard(context(), win(3, false, 1, 1000)),
                               winCard(context(), win(0, true, 3, 3000)),
                               loseCard(context(), {false, {{"sort", 4, 1}}, "moves"})};
  for (const ui::Element& root : cards) {
    const auto marked = ui::findAll(root, ui::withTag(kResultsTag));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0]->name(), "card");  // the card itself, where the hub adds its row
    EXPECT_EQ(ui::findAll(*marked[0], ui::withTag(kHeadingTag)).size(), 1u);
  }
  EXPECT_EQ(ui::findFirst(cards[2], ui::withTag("share")), nullptr);
  EXPECT_EQ(ui::findFirst(cards[2], ui::withTag(kScoreTag)), nullptr);
}

TEST(ResultsCards, TitlesAreGoldOnAWinAndPinkOnALoss) {
  const ui::Element won = winCard(context(), win(3, false, 1, 1000));
  const ui::Element lost = loseCard(context(), {false, {{"sort", 4, 1}}, "moves"});
  const ui::Element* a = ui::findFirst(won, ui::withTag(kHeadingTag));
  const ui::Element* b = ui::findFirst(lost, ui::withTag(kHeadingTag));
  // Both headings are dereferenced below, so the test must stop here if either is missing.
  ASSERT_TRUE(a && b);
  using ui::operator""_rgb;
  EXPECT_EQ(a->style.text.color, "#f3c86b"_rgb);
  EXPECT_EQ(a->style.text.shadow->color, "#5a3a08"_rgb);
  EXPECT_EQ(b->style.text.color, "#ff9b9b"_rgb);
}

TEST(WinCardModel, ComesFromTheRecordedWin) {
  // The recorded win supplies the first four fields, while the awards and the name come in
  // separately. The comparison covers the whole model, so a swapped or dropped field fails.
  const WinCardModel m = winCardModel({30, false, 3, 2100}, {"+1 ↩️", "+1 🧪"}, "pellora");
  EXPECT_EQ(m, win(30, false, 3, 2100, {"+1 ↩️", "+1 🧪"}));
}

}  // namespace
}  // namespace pellora::game::screens
