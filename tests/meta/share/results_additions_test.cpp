// The hub's additions on the game's own results cards: which share text each card gets, where
// the button goes, the row of more games, and that a card is handled once.
#include "meta/share/results_additions.h"

#include <gtest/gtest.h>

#include "game/screens/result_cards.h"
#include "meta/hub/hub_actions.h"
#include "ui/query.h"

namespace pellora::meta {
namespace {

namespace screens = game::screens;

// The hub runs the row's buttons: they carry its mark.
const std::string kHubGame = meta::actions::act(meta::actions::kGame).name;

// The second colour is unreadable on purpose: the last test uses it to reach the fallback colour.
const std::vector<MakerGame> kRow = {{"wordlo", "Word puzzle", "#7c5cff"},
                                     {"tiletown", "Tile matching", "not a colour"}};

// Daily cards are built with n = 0, as their texts name no level. Stars and the daily flag decide
// whether the card brings its own share button.
screens::WinCardModel win(int n, bool daily, int stars, long long score) {
  screens::WinCardModel m;
  m.n = n, m.daily = daily, m.stars = stars, m.score = score, m.title = "pellora";
  return m;
}

ui::Element loseCard(bool daily) {
  screens::LoseCardModel m;
  m.daily = daily;
  m.goals = {Goal{"sort", 6, 4}};
  return screens::loseCard({}, m);
}

// The card element (tagged "results") inside the shade.
const ui::Element& cardOf(const ui::Element& root) {
  const ui::Element* card = ui::findFirst(root, ui::withTag(kResultsTag));
  EXPECT_NE(card, nullptr);
  return *card;
}

// The text to be shared travels as the argument of the share action, so reading the arguments
// shows both how many buttons there are and what each would send.
std::vector<std::string> shareTexts(const ui::Element& root) {
  std::vector<std::string> texts;
  for (const ui::Element* e : ui::findAll(root, ui::withAction(kShareAction)))
    texts.push_back(e->action()->argument);
  return texts;
}

// Where among the card's children the share button and the row of games stand.
std::ptrdiff_t indexOf(const ui::Element& card, const ui::Match& match) {
  // Only direct children are looked at, so a button nested in a row does not match by itself. The
  // result is signed to leave room for -1, meaning no match.
  const auto& kids = card.children();
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (match(kids[i])) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// Holds the card by value because addResultsAdditions changes the tree it is given.
struct TextCase {
  const char* what;
  ui::Element card;
  std::string text;
};

TEST(ResultsAdditions, ShareTextOfEachCard) {
  // A daily win normally brings its own share button, as the next test shows. Removing it here
  // makes the hub supply one, with a daily text that includes the score.
  ui::Element dailyWithoutOwn = screens::winCard({}, win(0, true, 2, 12400));
  ui::Element& card = *ui::findFirst(dailyWithoutOwn, ui::withTag(kResultsTag));
  std::erase_if(card.children(),
                [](const ui::Element& e) { return e.action() && e.action()->name == "share"; });
  // With only a heading and the results tag there is no score to find, so the text must leave out
  // the "with ..." part instead of showing an empty or zero score.
  ui::Element dailyNoScore =
      ui::column(ui::text("Daily level done!").tag("heading")).tag(std::string(kResultsTag));

  std::vector<TextCase> cases;
  cases.push_back({"lose card", loseCard(false), "Out of moves in pellora. Can you beat me?"});
  cases.push_back({"daily lose card", loseCard(true), "Out of moves in pellora. Can you beat me?"});
  // Two stars on an ordinary level bring no share button of the game's own; three stars do. The
  // score 1234 appears grouped, as 1,234.
  cases.push_back({"win of two stars", screens::winCard({}, win(7, false, 2, 1234)),
                   "Level 7 complete in pellora: 1,234. Can you beat me?"});
  cases.push_back({"daily win without the game's own button", std::move(dailyWithoutOwn),
                   "I finished today's pellora daily challenge with 12,400. Can you beat me?"});
  cases.push_back({"daily card without a score", std::move(dailyNoScore),
                   "I finished today's pellora daily challenge. Can you beat me?"});
  for (TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The return value counts the cards that were given additions, here the single one in the
    // tree.
    EXPECT_EQ(addResultsAdditions(c.card, "pellora", kRow), 1);
    EXPECT_EQ(shareTexts(c.card), std::vector<std::string>{c.text});
  }
}

TEST(ResultsAdditions, ACardWithItsOwnShareButtonGetsOnlyTheGames) {
  struct Case {
    const char* what;
    screens::WinCardModel model;
    std::string own;
  };
  const Case cases[] = {
      {"daily win", win(0, true, 2, 12400),
       "I scored 12,400 on today's pellora daily level. Same level for you. Can you beat me?"},
      {"three stars", win(9, false, 3, 900), "3 stars on pellora level 9! Can you do it?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::Element root = screens::winCard({}, c.model);
    // Checked before the additions as well, since the test proves nothing unless the game's own
    // button is there to begin with.
    ASSERT_EQ(shareTexts(root), std::vector<std::string>{c.own});
    addResultsAdditions(root, "pellora", kRow);
    EXPECT_EQ(shareTexts(root), std::vector<std::string>{c.own});
    EXPECT_EQ(ui::findAll(root, ui::withTag(kMoreGamesTag)).size(), 1u);
  }
}

// The additions go in as a pair: with n children afterwards, the share button is at n - 2 and the
// row of games at n - 1.
TEST(ResultsAdditions, TheButtonAndTheRowStandAtTheCardsEnd) {
  ui::Element root = loseCard(false);
  addResultsAdditions(root, "pellora", kRow);
  const ui::Element& card = cardOf(root);
  const auto n = static_cast<std::ptrdiff_t>(card.children().size());
  EXPECT_EQ(indexOf(card, ui::withAction(kShareAction)), n - 2);
  EXPECT_EQ(indexOf(card, ui::withTag(kMoreGamesTag)), n - 1);
  // "Back to map" stays before them.
  EXPECT_LT(indexOf(card, ui::withAction("close")), n - 2);
}

// The children start as heading 0, buttons 1, tip 2. The share button takes position 1 and pushes
// the buttons to 2, even though a tip follows them. The text also shows that a losing card's
// opening words come from its heading: "Out of time" here, "Out of moves" on the game's own card.
TEST(ResultsAdditions, TheButtonGoesBeforeTheLastRowOfButtons) {
  ui::Element root =
      ui::column(ui::text("Out of time").tag("heading"),
                 ui::row(ui::text("Retry").action("retry"), ui::text("Map").action("map")),
                 ui::text("tip"))
          .tag(std::string(kResultsTag));
  addResultsAdditions(root, "pellora", kRow);
  EXPECT_EQ(indexOf(root, ui::withAction(kShareAction)), 1);
  EXPECT_EQ(ui::allText(root.children()[2]), "Retry\nMap");
  EXPECT_EQ(shareTexts(root), std::vector<std::string>{"Out of time in pellora. Can you beat me?"});
}

TEST(ResultsAdditions, EachCardIsHandledOnce) {
  ui::Element root = loseCard(false);
  EXPECT_EQ(addResultsAdditions(root, "pellora", kRow), 1);
  // The second pass finds the card already handled and returns 0, so it is harmless to run the
  // additions again on the same tree.
  EXPECT_EQ(addResultsAdditions(root, "pellora", kRow), 0);
  EXPECT_EQ(shareTexts(root).size(), 1u);
  EXPECT_EQ(ui::findAll(root, ui::withTag(kMoreGamesTag)).size(), 1u);
  // A tree without results cards is left alone.
  ui::Element other = ui::column(ui::text("Paused"));
  EXPECT_EQ(addResultsAdditions(other, "pellora", kRow), 0);
  EXPECT_EQ(ui::allText(other), "Paused");
}

TEST(ResultsAdditions, TheRowOfMoreGames) {
  const ui::Element row = moreGamesRow(kRow);
  EXPECT_NE(ui::findByText(row, "More brenvo games"), nullptr);
  for (const MakerGame& g : kRow) {
    // The game's id is the action's argument, so one action name serves the whole row and the id
    // tells which page to open.
    const ui::Element* button = ui::findByAction(row, kHubGame, g.id);
    ASSERT_NE(button, nullptr) << g.id;
    EXPECT_NE(ui::findByText(*button, std::string(g.id)), nullptr);
    EXPECT_NE(ui::findByText(*button, std::string(g.genre)), nullptr);
  }
  // A colour that does not read takes the default blue.
  const ui::Element* tiles = ui::findByAction(row, kHubGame, "tiletown");
  ASSERT_NE(tiles, nullptr);
  // The coloured part is the button's first child; moving it means changing this lookup.
  EXPECT_EQ(tiles->children().front().style.background.color, gfx::Color::rgb(0x2e, 0xa9, 0xd5));
}

}  // namespace
}  // namespace pellora::meta
