// The play HUD: moves, goal chips, the star bar's fill and ticks, booster counts and their
// disabled state, its actions, and where its panels stand.
#include "game/screens/play_hud.h"

#include <gtest/gtest.h>

#include "game/screens/star_bar.h"
#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using ui::operator""_rgb;
using testing::Shown;

// Tests the play HUD from the numbers up to the screen: starBarState turns a score and three
// thresholds into fill, ticks and lit stars, boosterStocks reads counts from the save record, and
// playHud lays a whole model out. The thresholds here are shared by the star bar tests and by
// model(), so a change to them shifts the expected fills and ticks throughout. Layout tests take
// their expected shares from starBarState, whose own arithmetic is checked first against
// written-out numbers. Shown then supplies boxes, texts and the actions that presses run.
constexpr std::array<int, 3> kThresholds{1000, 1300, 1600};  // full scale 1760

// Fills in what most tests do not vary: the word under the count, the thresholds and a stock in
// which both boosters can be used. Goals and stock are taken by value and moved into the model, so
// callers can pass braced lists.
PlayHudModel model(int moves, std::vector<Goal> goals, long long score,
                   std::vector<BoosterStock> stock = {{"undo", "↩️", 5}, {"tube", "🧪", 2}}) {
  return {moves, "moves", std::move(goals), score, kThresholds, std::move(stock)};
}

TEST(StarBar, FillsByScoreAgainstTheThirdThresholdTimesOnePointOne) {
  struct Case {
    long long score;
    double fill;
    std::array<bool, 3> lit;
  };
  // The fill is a percentage of 1600 * 1.1 = 1760, so a score divided by 17.6: 1000 gives about
  // 56.8. A threshold counts once it is reached, as 999 lights nothing and 1000 lights the first
  // star. Beyond 1760 the fill stays at 100.
  const Case cases[] = {
      {0, 0, {false, false, false}},
      {999, 999 / 17.6, {false, false, false}},
      {1000, 1000 / 17.6, {true, false, false}},
      {1300, 1300 / 17.6, {true, true, false}},
      {1600, 1600 / 17.6, {true, true, true}},
      {1760, 100, {true, true, true}},
      {5000, 100, {true, true, true}},  // never past the end
  };
  for (const Case& c : cases) {
    const StarBarState s = starBarState(c.score, kThresholds);
    EXPECT_NEAR(s.fill, c.fill, 1e-9) << c.score;
    EXPECT_EQ(s.lit, c.lit) << c.score;
    EXPECT_NEAR(s.ticks[0], 1000 / 17.6, 1e-9);
    EXPECT_NEAR(s.ticks[1], 1300 / 17.6, 1e-9);
    // The third tick stands at about 90.9 per cent whatever the third threshold is, because the
    // scale is derived from that threshold. The ticks do not depend on the score, so they are the
    // same for every case.
    EXPECT_NEAR(s.ticks[2], 100 / 1.1, 1e-9);
  }
}

TEST(StarBar, ThresholdsWithoutAScaleGiveAnEmptyBar) {
  // A third threshold of zero makes the full scale zero, and dividing by it would give no usable
  // share, so the fill and ticks are 0. The stars are still compared with their thresholds, and
  // 1200 is at least 0, so all three are lit.
  const StarBarState s = starBarState(1200, {0, 0, 0});
  EXPECT_EQ(s.fill, 0);
  EXPECT_EQ(s.ticks, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(s.lit, (std::array<bool, 3>{true, true, true}));
}

TEST(PlayHud, ShowsMovesGoalsScoreAndBoosterCounts) {
  struct Case {
    const char* what;
    PlayHudModel model;
    std::vector<std::string> texts;
  };
  // A chip shows what is left and not what is needed: {"sort", 6, 2} reads "4", and a finished
  // goal reads as a tick. Thousands in the score are grouped, so 12400 appears as "12,400".
  const Case cases[] = {
      {"at the start",
       model(24, {{"sort", 7, 0}}, 0),
       {"❚❚", "24", "moves", "7", "0", "↩️", "5", "🧪", "2"}},
      {"two goals, one done",
       model(3, {{"sort", 4, 4}, {"sort", 6, 2}}, 0, {{"undo", "↩️", 0}, {"tube", "🧪", 11}}),
       {"❚❚", "3", "moves", "✓", "4", "0", "↩️", "0", "🧪", "11"}},
      {"won with a big score",
       model(0, {{"sort", 7, 7}}, 12400),
       {"❚❚", "0", "moves", "✓", "12,400", "↩️", "5", "🧪", "2"}},
  };
  for (const Case& c : cases) {
    Shown hud(playHud(context(), c.model));
    EXPECT_EQ(hud.texts(), c.texts) << c.what;
  }
}

TEST(PlayHud, GoalChipsShowWhatIsLeftOrATickWhenDone) {
  struct Case {
    Goal goal;
    const char* text;
    bool done;
  };
  // What is left is need minus progress. Progress can pass the need, as with 6 of 5, and that must
  // read as done and never as a negative number.
  const Case cases[] = {
      {{"sort", 5, 0}, "5", false},
      {{"sort", 5, 4}, "1", false},
      {{"sort", 5, 5}, "✓", true},
      {{"sort", 5, 6}, "✓", true},
  };
  for (const Case& c : cases) {
    Shown hud(playHud(context(), model(10, {c.goal}, 0)));
    const auto chips = ui::findAll(hud.root(), ui::withTag("goal"));
    ASSERT_EQ(chips.size(), 1u);
    // Comparing all of the chip's text also shows that its icon adds none.
    EXPECT_EQ(ui::allText(*chips[0]), c.text);
    EXPECT_EQ(chips[0]->hasTag("done"), c.done) << c.text;
    EXPECT_EQ(chips[0]->style.border.color, c.done ? "#5cff8f"_rgb : "#ffffff38"_rgb) << c.text;
    EXPECT_NE(ui::findByName(*chips[0], "goal-icon"), nullptr);
  }
}

TEST(PlayHud, GoalChipsStandRightAligned8PxApart) {
  Shown hud(playHud(context(), model(10, {{"sort", 4, 1}, {"sort", 6, 6}}, 0)));
  const auto chips = ui::findAll(hud.root(), ui::withTag("goal"));
  ASSERT_EQ(chips.size(), 2u);
  const ui::Rect a = hud.bounds(*chips[0]), b = hud.bounds(*chips[1]);
  const ui::Rect panel = hud.bounds("top-panel");
  EXPECT_NEAR(b.x - a.right(), 8, 1e-9);
  EXPECT_NEAR(b.right(), panel.right() - 10, 1e-9);  // the panel's inner spacing
}

TEST(PlayHud, StarBarFillAndTicksStandAtTheirShares) {
  // The scores cover an empty bar, the exact first threshold, a point between the second and
  // third, one past the third but short of the 1760 scale, and one far over it.
  for (const long long score : {0LL, 1000LL, 1450LL, 1700LL, 9000LL}) {
    Shown hud(playHud(context(), model(0, {{"sort", 3, 3}}, score)));
    const StarBarState want = starBarState(score, kThresholds);
    const ui::Rect bar = hud.bounds("star-bar");
    EXPECT_DOUBLE_EQ(bar.height, 16);
    EXPECT_NEAR(hud.bounds("fill").width, bar.width * want.fill / 100, 1e-6) << score;
    const auto ticks = ui::findAll(hud.root(), ui::withName("tick"));
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      // The star is the tick's second child, so reordering the tick's children breaks this lookup.
      // It is the star's centre, not its left edge, that stands at the tick's share of the bar.
      const ui::Element& star = ticks[i]->children()[1];
      const ui::Rect r = hud.bounds(star);
      EXPECT_NEAR(r.center().x, bar.x + bar.width * want.ticks[i] / 100, 1e-6) << i;
      EXPECT_NEAR(r.center().y, bar.center().y, 1e-6) << i;
      EXPECT_DOUBLE_EQ(r.width, 24);
      EXPECT_EQ(star.hasTag("lit"), want.lit[i]) << score << " tick " << i;
    }
  }
}

TEST(PlayHud, StarBarFillGlidesToItsNewWidth) {
  Shown hud(playHud(context(), model(2, {{"sort", 3, 2}}, 0)));
  // The score goes from 0 to 1600, so the fill heads for 1600 / 1760, about 90.9 per cent of the
  // bar. After 0.15 s it must be on its way, at least 1 px short of that; 0.2 s more must see it
  // arrive.
  hud.show(playHud(context(), model(0, {{"sort", 3, 3}}, 1600)), 0.15);
  const double bar = hud.bounds("star-bar").width;
  const double halfway = hud.bounds("fill").width;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, bar * 1600 / 1760 - 1);
  hud.layer().advance(0.2);
  EXPECT_NEAR(hud.bounds("fill").width, bar * 1600 / 1760, 1e-6);
}

TEST(PlayHud, BoostersAreDisabledAtZeroAndPressOnlyWithStock) {
  Shown hud(playHud(context(),
                    model(9, {{"sort", 5, 1}}, 0, {{"undo", "↩️", 0}, {"tube", "🧪", 3}})));
  const ui::Element* undo = hud.byName("booster-undo");
  const ui::Element* tube = hud.byName("booster-tube");
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(tube, nullptr);
  // An empty booster stays on screen, grey and faded with its count of "0", but it is disabled and
  // a press on it runs nothing. The tube, with three left, is the control case on the same HUD.
  EXPECT_FALSE(undo->enabled());
  EXPECT_EQ(undo->style.filter.grayscale, 1);
  EXPECT_DOUBLE_EQ(undo->style.opacity, 0.55);
  EXPECT_TRUE(tube->enabled());
  EXPECT_TRUE(tube->style.filter.identity());
  EXPECT_EQ(ui::allText(*ui::findByName(*undo, "count")), "0");
  EXPECT_TRUE(hud.pressElement(undo).empty());
  const auto ran = hud.pressElement(tube);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], (ui::Action{"boost", "tube"}));
}

TEST(PlayHud, BoosterStocksFollowTheTableAndTheRecord) {
  // A default record starts with five undos and two tubes. The list keeps the order and pictures
  // of the booster table; the record supplies just the counts.
  SaveRecord r = SaveRecord::defaults(boosters());
  EXPECT_EQ(boosterStocks(boosters(), r),
            (std::vector<BoosterStock>{{"undo", "↩️", 5}, {"tube", "🧪", 2}}));
  r.setBoosterCount("undo", 0);
  r.setBoosterCount("tube", 14);
  EXPECT_EQ(boosterStocks(boosters(), r),
            (std::vector<BoosterStock>{{"undo", "↩️", 0}, {"tube", "🧪", 14}}));
}

TEST(PlayHud, PauseRunsPauseAndPanelsKeepTapsFromTheBoard) {
  Shown hud(playHud(context(), model(9, {{"sort", 5, 1}}, 0)));
  const auto ran = hud.pressLabel("Pause");
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], (ui::Action{"pause", ""}));
  const ui::Rect top = hud.bounds("top-panel"), score = hud.bounds("score-panel");
  EXPECT_DOUBLE_EQ(top.x, 8);
  EXPECT_DOUBLE_EQ(top.y, 6);
  EXPECT_DOUBLE_EQ(top.width, 1100 - 16);
  EXPECT_DOUBLE_EQ(score.y, 92);
  EXPECT_DOUBLE_EQ(score.x, 18);
  // Both panels end above the band the board keeps free for them.
  EXPECT_LE(top.bottom(), 92);
  EXPECT_LE(score.bottom(), 134);
  // These points lie 4 px inside an edge of their panels, so it is the panel as a whole that must
  // catch the tap and not just its buttons. A tap that fell through would reach the board below.
  EXPECT_TRUE(hud.layer().hitTest({top.x + top.width / 2, top.y + 4}));
  EXPECT_TRUE(hud.layer().hitTest({score.x + 4, score.center().y}));
  EXPECT_FALSE(hud.layer().hitTest({550, 400}));  // the board
  // The booster row stands 12 px above the bottom edge, centred, 16 px apart.
  const ui::Rect undo = hud.bounds("booster-undo"), tube = hud.bounds("booster-tube");
  EXPECT_DOUBLE_EQ(undo.bottom(), 800 - 12);
  EXPECT_DOUBLE_EQ(undo.width, 62);
  EXPECT_NEAR(tube.x - undo.right(), 16, 1e-9);
  EXPECT_NEAR((undo.x + tube.right()) / 2, 550, 1e-9);
  // The bottom band is 84 px high, so in this 800 px window the boosters may start no higher than
  // 716.
  EXPECT_LE(800 - undo.y, 84);  // within the bottom band
}

TEST(PlayHud, MovesBadgeIsA64PxCircleWithTheWordInCapitals) {
  Shown hud(playHud(context(), model(17, {{"sort", 5, 1}}, 0)));
  const ui::Rect badge = hud.bounds("moves-badge");
  EXPECT_DOUBLE_EQ(badge.width, 64);
  EXPECT_DOUBLE_EQ(badge.height, 64);
  const ui::Element* word = hud.byText("moves");
  ASSERT_NE(word, nullptr);
  // The capitals are a matter of text style: the element still holds "moves", which is why byText
  // finds it in lower case.
  EXPECT_TRUE(word->placed().text.upperCase);
  EXPECT_DOUBLE_EQ(word->placed().text.size, 10);
  // The count may sit up to 1 px off the badge's centre.
  EXPECT_NEAR(hud.bounds(*hud.byText("17")).center().x, badge.center().x, 1);
}

}  // namespace
}  // namespace pellora::game::screens
