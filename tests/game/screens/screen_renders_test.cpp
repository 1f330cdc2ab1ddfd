// Headless renders of both HUDs and every card over a stand-in for the map, written as PNGs
// under screen-renders/ (to look at), and checked at pixels that must hold.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/screens/level_cards.h"
#include "game/screens/map_hud.h"
#include "game/screens/menu_cards.h"
#include "game/screens/play_hud.h"
#include "game/screens/result_cards.h"
#include "gfx/canvas.h"
#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using gfx::Color;
using testing::context;
using testing::Shown;

// Something busy beneath the panels, so the shade's blur and the HUD's gradients show: a sky
// gradient with bright discs.
void backdrop(gfx::Canvas& canvas, ui::Size size) {
  // The lower half must stay this flat green: the test of the dimmed window computes its expected
  // colour from it.
  canvas.fillRect({0, 0, size.width, size.height / 2}, gfx::Color::rgb(0x7f, 0xd6, 0xff));
  canvas.fillRect({0, size.height / 2, size.width, size.height / 2},
                  gfx::Color::rgb(0x3f, 0xbf, 0x5f));
  for (int i = 0; i < 9; ++i) {
    canvas.beginPath();
    // At 1100 wide the centres run from x = 60 to 1040 in steps of 122.5. The heights cycle
    // through 0.30 to 0.45 of the window, so at 800 high the lowest disc ends at y = 390, just
    // above the green half.
    canvas.arc(60 + i * (size.width - 120) / 8, size.height * (0.3 + 0.05 * (i % 4)), 30, 0,
               2 * M_PI);
    canvas.fill(gfx::Paint(i % 2 ? gfx::Color::rgb(0xff, 0xd2, 0x3a) : gfx::Color::white()));
  }
}

// The size must be the window size the Shown was made with, or screen and ground would not match.
// Drawing stays in window units at any ratio, but pixels are read in canvas units: at ratio 2 the
// point (20, 780) is pixel (40, 1560).
gfx::Canvas render(Shown& shown, ui::Size size, double ratio = 1, bool busy = true) {
  gfx::Canvas canvas = gfx::Canvas::image(int(size.width * ratio), int(size.height * ratio));
  canvas.scale(ratio, ratio);
  if (busy)
    backdrop(canvas, size);
  else
    canvas.fillRect({0, 0, size.width, size.height}, gfx::Color::rgb(0x80, 0x80, 0x80));
  shown.layer().draw(canvas);
  return canvas;
}

void save(gfx::Canvas& canvas, const std::string& name) {
  std::filesystem::create_directories("screen-renders");
  EXPECT_TRUE(canvas.writePng("screen-renders/" + name + ".png")) << name;
}

// No ratio is applied here, so a caller with a scaled canvas has to multiply the point itself.
// Fractions are cut off, not rounded.
Color at(gfx::Canvas& canvas, ui::Point p) {
  return canvas.pixelAt(int(p.x), int(p.y));
}

// The limit on blue keeps white out. The backdrop's yellow discs (255, 210, 58) would pass too,
// though not beneath a card's shade, which brings their red down to about 107.
bool goldish(Color c) {
  return c.r > 200 && c.g > 120 && c.b < 120;
}

// Runs from 0 for any grey to 1 for a pure colour: (200, 100, 50) gives 150 / 200 = 0.75. Black is
// answered separately because it would divide by zero.
double saturation(Color c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi == 0 ? 0 : double(hi - lo) / hi;
}

struct Screen {
  const char* name;
  ui::Element root;
};

// Builds fresh elements on each call, which the caller relies on, since it moves every root out of
// the list.
std::vector<Screen> everyScreen() {
  const ScreenContext ctx = context();
  Level level;
  level.goals = {Goal{"sort", 7, 0}};
  level.moves = 24;
  std::vector<Screen> out;
  out.push_back({"map-hud", mapHud(ctx, {"pellora", "Sort Puzzle", "Water", 57, 23, 4, false})});
  // Differs from the screen before it only in the last flag, so the two pictures can be compared
  // for the look of a finished daily level alone.
  out.push_back(
      {"map-hud-daily-done", mapHud(ctx, {"pellora", "Sort Puzzle", "Water", 57, 23, 4, true})});
  out.push_back(
      {"play-hud", playHud(ctx, {12,
                                 "moves",
                                 {{"sort", 7, 3}, {"sort", 2, 2}},
                                 0,
                                 {1000, 1300, 1600},
                                 boosterStocks(boosters(), SaveRecord::defaults(boosters()))})});
  // The counterpart of the screen above: nothing left to move, the goal met at 7 of 7, and one
  // booster used up beside one in stock.
  out.push_back({"play-hud-won", playHud(ctx, {0,
                                               "moves",
                                               {{"sort", 7, 7}},
                                               1500,
                                               {1000, 1300, 1600},
                                               {{"undo", "↩️", 0}, {"tube", "🧪", 2}}})});
  out.push_back({"level-card", levelCard(ctx, levelCardModel(7, level, 2))});
  // Uses the same Level as the card before, so a difference between the pictures comes from the
  // number and the last argument.
  out.push_back({"level-card-hard", levelCard(ctx, levelCardModel(20, level, 0))});
  out.push_back({"daily-card", dailyCard(ctx, dailyCardModel(level))});
  out.push_back(
      {"win-card", winCard(ctx, {30, false, 3, 2400, {"+1 ↩️", "+1 🧪"}, "pellora"})});
  out.push_back({"win-card-daily", winCard(ctx, {0, true, 2, 12400, {}, "pellora"})});
  out.push_back({"lose-card", loseCard(ctx, {false, {{"sort", 7, 4}, {"sort", 3, 1}}, "moves"})});
  out.push_back({"pause-card", pauseCard(ctx, false)});
  out.push_back({"settings-card", settingsCard(ctx, {"pellora", "0.3.2", true, false})});
  out.push_back({"how-to-card", howToCard(ctx, howToPlay(false))});
  out.push_back({"looks-card", looksCard(ctx, lookTiles(gameConfig().variants, "balls"))});
  return out;
}

TEST(ScreenRenders, EveryScreenAtTheWindowsSizes) {
  // The list is built anew for each width because the loop below empties it by moving the roots
  // into their layers. The width ends the file name, as in "win-card-390.png", so the two sizes do
  // not share a file. Only the writing is checked here; the pixels are left to the tests below.
  for (const ui::Size size : {ui::Size{1100, 800}, ui::Size{390, 800}})
    for (Screen& s : everyScreen()) {
      Shown shown(std::move(s.root), size);
      gfx::Canvas canvas = render(shown, size);
      save(canvas, std::string(s.name) + "-" + std::to_string(int(size.width)));
    }
}

TEST(ScreenRenders, ACardDimsTheWindowAndPaintsItsGradient) {
  const ui::Size size{1100, 800};
  Shown card(pauseCard(context(), false), size);
  gfx::Canvas canvas = render(card, size, 2);
  save(canvas, "pause-card-ratio2");
  // Far from the card the shade lies over the flat ground: #08061899 over #3fbf5f.
  const double a = 0x99 / 255.0;
  // Ordinary blending with a = 153 / 255 = 0.6. Red gives 63 * 0.4 + 8 * 0.6 = 30, green 191 * 0.4
  // + 6 * 0.6 = 80 and blue 95 * 0.4 + 24 * 0.6 = 52.4. The tolerance of 3 leaves room for
  // rounding.
  const auto over = [a](int under, int shade) { return under * (1 - a) + shade * a; };
  // This corner is deep in the flat green and far from the discs, so blurring the ground does not
  // change its colour.
  const Color ground = canvas.pixelAt(2 * 20, 2 * 780);
  EXPECT_NEAR(ground.r, over(0x3f, 0x08), 3);
  EXPECT_NEAR(ground.g, over(0xbf, 0x06), 3);
  EXPECT_NEAR(ground.b, over(0x5f, 0x18), 3);
  // The card runs from #4c3bd9 at the top to #2a1d8f at the bottom.
  const ui::Rect box = card.bounds("card");
  // Both samples lie 8 units inside an edge, where the gradient is close to but not exactly at its
  // end colour; the tolerance of 12 covers that.
  const Color top = canvas.pixelAt(int(2 * (box.x + 30)), int(2 * (box.y + 8)));
  const Color bottom = canvas.pixelAt(int(2 * (box.x + 30)), int(2 * (box.bottom() - 8)));
  EXPECT_NEAR(top.b, 0xd9, 12);
  EXPECT_NEAR(bottom.b, 0x8f, 12);
  EXPECT_GT(top.r, bottom.r);
  // The green skin fills the big button.
  const Color green = at(canvas, {2 * (card.bounds("card").x + 40),
                                  2 * card.bounds(*card.byText("Keep playing")).center().y});
  // The card's own purple has less green than red, so a button that is missing or unpainted cannot
  // pass by showing the card behind it.
  EXPECT_GT(green.g, green.r + 40);
  EXPECT_GT(green.g, green.b + 40);
}

TEST(ScreenRenders, ACardIsInvisibleAtItsEntranceAndThereAfterwards) {
  const ui::Size size{1100, 800};
  Shown card(pauseCard(context(), false), size);
  // Measured while the card is settled, because the positions are needed for a moment when the
  // entrance has only begun.
  const ui::Point centre = card.bounds("card").center();
  const ui::Point side{card.bounds("card").x + 12, centre.y};
  // Showing the card again with no time passing puts it back at the very start of its entrance.
  card.show(pauseCard(context(), false), 0);
  gfx::Canvas first = render(card, size);
  // Halfway down the card the blue of its gradient is about (217 + 143) / 2 = 180, so 150 tells
  // the card from what lies beneath it.
  EXPECT_LT(at(first, side).b, 150);  // the map beneath, not the card's purple
  card.layer().advance(0.4);
  gfx::Canvas later = render(card, size);
  EXPECT_GT(at(later, side).b, 150);
}

TEST(ScreenRenders, WinStarsPopInTurn) {
  const ui::Size size{1100, 800};
  Shown card(winCard(context(), {5, false, 3, 2400, {}, "pellora"}), size);
  const ui::Element* row = card.byName("stars");
  ASSERT_NE(row, nullptr);
  // The centres are copied out while every star is in place. The row belongs to the tree that the
  // next show() replaces, so it must not be used after that call.
  std::vector<ui::Point> centres;
  for (const ui::Element& s : row->children())
    centres.push_back(card.bounds(s).center());
  card.show(winCard(context(), {5, false, 3, 2400, {}, "pellora"}), 0);
  // The stars start at 0, 0.28 and 0.56 seconds. At 0.45 the second one is still moving, which is
  // why only the first and third are checked.
  card.layer().advance(0.45);  // the first star has popped; the third has not begun
  gfx::Canvas early = render(card, size);
  save(early, "win-card-stars-popping");
  EXPECT_TRUE(goldish(at(early, centres[0])));
  EXPECT_FALSE(goldish(at(early, centres[2])));
  // This brings the time to 1.45 seconds, past the end of the third star's half second at 1.06.
  card.layer().advance(1);
  gfx::Canvas late = render(card, size);
  for (const ui::Point c : centres)
    EXPECT_TRUE(goldish(at(late, c)));
}

TEST(ScreenRenders, DoneDailyIsDuller) {
  const ui::Size size{1100, 800};
  // Indexed by the flag itself: sat[0] is the level still to play, sat[1] the finished one.
  double sat[2];
  for (const bool done : {false, true}) {
    Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 3, done}), size);
    gfx::Canvas canvas = render(hud, size);
    const ui::Rect daily = hud.bounds("daily");
    sat[done] = saturation(at(canvas, {daily.x + 12, daily.center().y}));
  }
  // The open button must have a clear colour of its own before the finished one is held to be at
  // least 0.1 duller.
  EXPECT_GT(sat[0], 0.3);
  EXPECT_LT(sat[1], sat[0] - 0.1);
}

TEST(ScreenRenders, PlayHudBarFillsGoldAndEmptyBoostersAreGrey) {
  const ui::Size size{1100, 800};
  Shown hud(playHud(context(), {0,
                                "moves",
                                {{"sort", 7, 7}},
                                1760,
                                {1000, 1300, 1600},
                                {{"undo", "↩️", 0}, {"tube", "🧪", 2}}}),
            size);
  // Over plain grey, so that what shows through the faded button adds no colour.
  gfx::Canvas canvas = render(hud, size, 1, false);
  const ui::Rect bar = hud.bounds("star-bar");
  EXPECT_TRUE(goldish(at(canvas, {bar.x + 20, bar.center().y})));
  const ui::Rect undo = hud.bounds("booster-undo"), tube = hud.bounds("booster-tube");
  // The ring is drawn outside the button's bounds, so the samples are taken 1.5 units above the
  // top edge.
  const ui::Point ringUndo{undo.center().x, undo.y - 1.5}, ringTube{tube.center().x, tube.y - 1.5};
  // Grey seen through a faded grey ring stays grey, so on this ground any colour measured would
  // come from the ring itself.
  EXPECT_LT(saturation(at(canvas, ringUndo)), 0.1);  // the gold ring, greyed
  EXPECT_GT(saturation(at(canvas, ringTube)), 0.4);  // the gold ring
}

TEST(ScreenRenders, LookTilesShowTheirPreviewPictures) {
  const ui::Size size{390, 800};
  Shown card(looksCard(context(), lookTiles(gameConfig().variants, "sort")), size);
  gfx::Canvas canvas = render(card, size);
  // Water's first token is red and its second blue; Animal balls starts with the yellow chick.
  struct Case {
    const char* tile;
    int index;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*holds)(Color);
  };
  // The first two rows ask for opposite differences between red and blue, so previews in the wrong
  // order fail both. Yellow needs red and green high together with blue low.
  const Case cases[] = {
      {"look-sort", 0, [](Color c) { return c.r > c.b + 80; }},
      {"look-sort", 1, [](Color c) { return c.b > c.r + 80; }},
      {"look-balls", 0, [](Color c) { return c.r > 180 && c.g > 150 && c.b < 120; }},
  };
  for (const Case& c : cases) {
    const ui::Element* tile = card.byName(c.tile);
    ASSERT_NE(tile, nullptr);
    const auto previews = ui::findAll(*tile, ui::withName("preview"));
    // Stops before c.index is used if the tile does not have exactly two previews.
    ASSERT_EQ(previews.size(), 2u);
    const Color got = at(canvas, card.bounds(*previews[c.index]).center());
    EXPECT_TRUE(c.holds(got)) << c.tile << " " << c.index << ": " << got.toHex();
  }
}

}  // namespace
}  // namespace pellora::game::screens
