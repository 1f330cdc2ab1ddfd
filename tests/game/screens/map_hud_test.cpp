// The map HUD: its texts and pills from the save record, the Daily button's streak and done
// state, its actions, and where its rows stand in wide and narrow windows.
#include "game/screens/map_hud.h"

#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using testing::Shown;

// Checks the map HUD in two stages: mapHudModel, which draws its values from the configuration,
// the look, the save record and today's date, and mapHud, which turns a model into elements.
// recordWith starts from a default record and sets just the fields the model tests vary: top
// level, stars string, streak and last daily day. The later tests skip the record and write the
// model out directly, in the order title, subtitle, look name, total stars, top level, streak,
// daily done. They then show it in a window and read texts, boxes and actions.
SaveRecord recordWith(int top, std::string stars, int streak, std::string last) {
  SaveRecord r = SaveRecord::defaults(boosters());
  r.top = top;
  r.stars = std::move(stars);
  r.daily.streak = streak;
  r.daily.last = std::move(last);
  return r;
}

TEST(MapHudModel, ComesFromTheRecordAndToday) {
  struct Case {
    const char* what;
    SaveRecord record;
    const char* today;
    int totalStars, top, streak;
    bool done;
  };
  // The stars string holds one digit per level and the total is their sum: "3123" gives 3 + 1 + 2
  // + 3 = 9 and "2220" gives 6. The daily counts as done when the last win is dated today, so a
  // win on the 8th is not done on the 9th, yet its streak of 2 is still shown.
  const Case cases[] = {
      {"a new player", SaveRecord::defaults(boosters()), "2024-03-09", 0, 1, 0, false},
      {"won today", recordWith(12, "3123", 4, "2024-03-09"), "2024-03-09", 9, 12, 4, true},
      // A missed day keeps the stored streak on the button; only the next win changes it.
      {"won two days ago", recordWith(12, "3123", 4, "2024-03-07"), "2024-03-09", 9, 12, 4, false},
      {"won yesterday", recordWith(5, "2220", 2, "2024-03-08"), "2024-03-09", 6, 5, 2, false},
      {"no day known", recordWith(5, "", 2, ""), "", 0, 5, 2, false},
  };
  for (const Case& c : cases) {
    const MapHudModel m = mapHudModel(gameConfig(), *findLook("potion"), c.record, c.today);
    EXPECT_EQ(m.title, "pellora") << c.what;
    EXPECT_EQ(m.subtitle, "Sort Puzzle") << c.what;
    EXPECT_EQ(m.lookName, "Potions") << c.what;
    EXPECT_EQ(m.totalStars, c.totalStars) << c.what;
    EXPECT_EQ(m.top, c.top) << c.what;
    EXPECT_EQ(m.streak, c.streak) << c.what;
    EXPECT_EQ(m.dailyDone, c.done) << c.what;
  }
}

TEST(MapHud, ShowsTitlePillsAndButtonsInOrder) {
  struct Case {
    MapHudModel model;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{"pellora", "Sort Puzzle", "Water", 0, 1, 0, false},
       {"pellora", "Sort Puzzle", "🎨 Water", "0", "⚙", "Play level 1", "Daily"}},
      {{"pellora", "Sort Puzzle", "Animal balls", 57, 23, 4, true},
       {"pellora", "Sort Puzzle", "🎨 Animal balls", "57", "⚙", "Play level 23", "Daily · 4🔥"}},
      // Without a table of looks there is no look pill.
      {{"pellora", "Sort Puzzle", std::nullopt, 3, 2, 1, false},
       {"pellora", "Sort Puzzle", "3", "⚙", "Play level 2", "Daily · 1🔥"}},
  };
  for (const Case& c : cases) {
    Shown hud(mapHud(context(), c.model));
    EXPECT_EQ(hud.texts(), c.texts);
    // The pill must be absent as an element, not merely blank, when the model has no look name. A
    // blank pill could slip past the text check above.
    EXPECT_EQ(hud.byName("look-pill") != nullptr, c.model.lookName.has_value());
  }
}

TEST(MapHud, DailyLabelShowsTheStreakOnlyAboveZero) {
  // Zero gives the bare word; a streak of one already shows its number.
  const std::pair<int, const char*> cases[] = {
      {0, "Daily"}, {1, "Daily · 1🔥"}, {4, "Daily · 4🔥"}, {120, "Daily · 120🔥"}};
  for (const auto& [streak, label] : cases)
    EXPECT_EQ(dailyLabel(streak), label) << streak;
}

TEST(MapHud, DailyDoneIsDrawnDimmedAndStillWorks) {
  for (const bool done : {false, true}) {
    Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 0, 3, 2, done}));
    const ui::Element* daily = hud.byName("daily");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->hasTag("done"), done);
    // Dimming is done by the picture filter alone, where 1 leaves the colours as they are. The
    // button stays enabled, so a finished daily can still be pressed and runs the same action.
    EXPECT_EQ(daily->style.filter.saturate, done ? 0.5 : 1);
    EXPECT_EQ(daily->style.filter.brightness, done ? 0.9 : 1);
    EXPECT_TRUE(daily->enabled());
    const auto ran = hud.pressText("Daily · 2🔥");
    ASSERT_EQ(ran.size(), 1u) << done;
    EXPECT_EQ(ran[0], (ui::Action{"daily", ""}));
  }
}

TEST(MapHud, ButtonsRunTheirActions) {
  Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 0, false}));
  // The settings button is found by its label because its visible text is just a gear sign. The
  // other three are found by the text they show.
  const std::pair<const ui::Element*, ui::Action> cases[] = {
      {hud.byText("Play level 7"), {"play", ""}},
      {hud.byText("Daily"), {"daily", ""}},
      {ui::findByLabel(hud.root(), "Settings"), {"settings", ""}},
      {hud.byText("🎨 Water"), {"looks", ""}},
  };
  for (const auto& [element, action] : cases) {
    const auto ran = hud.pressElement(element, action.name);
    ASSERT_EQ(ran.size(), 1u) << action.name;
    EXPECT_EQ(ran[0], action);
  }
  // The star pill is only a display.
  EXPECT_TRUE(hud.pressElement(hud.byText("5")).empty());
}

TEST(MapHud, LetsTheMapTakeInputBetweenItsButtons) {
  Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 0, false}));
  EXPECT_FALSE(hud.layer().hitTest({550, 400}));
  // This point is level with the bottom buttons, which span 730 to 786 in an 800 px window, but
  // far to their left. It fails if the row that holds the buttons starts taking presses itself,
  // which would block the map beside them.
  EXPECT_FALSE(hud.layer().hitTest({30, 780}));
  const ui::Rect play = hud.bounds("play");
  EXPECT_TRUE(hud.layer().hitTest(play.center()));
}

TEST(MapHud, MenuBarStandsCentred64PxDown) {
  ui::Element bar = ui::Element().size(300, 40).name("hub-bar");
  // The bar is passed in as a ready element and keeps its own 300 px width inside a slot of 1076
  // px. The slot starts at 12, so its middle is 12 + 538 = 550, the middle of the window.
  Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 0, false}, bar));
  const ui::Rect slot = hud.bounds("menu-bar");
  EXPECT_DOUBLE_EQ(slot.y, 64);
  EXPECT_DOUBLE_EQ(slot.x, 12);
  EXPECT_DOUBLE_EQ(slot.width, 1100 - 24);
  const ui::Rect r = hud.bounds("hub-bar");
  EXPECT_DOUBLE_EQ(r.y, 64);
  EXPECT_DOUBLE_EQ(r.center().x, 550);
  // No slot at all without a bar.
  Shown bare(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 0, false}));
  EXPECT_EQ(bare.byName("menu-bar"), nullptr);
}

TEST(MapHud, BottomButtonsAreCentredAndThePlayButtonSharesTheRow) {
  struct Case {
    double width;
    bool playAtMost;  // the play button at its most width, 260 px
  };
  // A four-digit level and a two-digit streak make the labels long. At 390 px the row has 390 - 2
  // * 14 = 362 px, less the 10 px gap, so 352 px are shared: the daily button takes its width and
  // the play button gets the rest. In the two wide windows the play button stops at 260 px and the
  // pair is centred with room to spare.
  for (const Case c : {Case{1100, true}, Case{800, true}, Case{390, false}, Case{360, false}}) {
    Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 1234, 12, false}),
              {c.width, 800});
    const ui::Rect play = hud.bounds("play"), daily = hud.bounds("daily");
    EXPECT_DOUBLE_EQ(play.bottom(), 800 - 14) << c.width;
    EXPECT_DOUBLE_EQ(daily.bottom(), 800 - 14) << c.width;
    EXPECT_DOUBLE_EQ(play.height, 56);
    EXPECT_NEAR(daily.x - play.right(), 10, 1e-9) << c.width;
    EXPECT_NEAR((play.x + daily.right()) / 2, c.width / 2, 1e-6) << c.width;
    // In the narrow windows the row fills its space exactly, so the side limits allow a tiny
    // rounding error.
    EXPECT_GE(play.x, 14 - 1e-9) << c.width;
    EXPECT_LE(daily.right(), c.width - 14 + 1e-9) << c.width;
    EXPECT_GE(daily.width, 120);
    if (c.playAtMost)
      EXPECT_DOUBLE_EQ(play.width, 260) << c.width;
    else  // the row is full: the play button takes what the daily button leaves
      EXPECT_NEAR(play.width, c.width - 28 - 10 - daily.width, 1e-6) << c.width;
  }
}

TEST(MapHud, TopBarSpansTheWindowWithTheSettingsButtonAtTheRight) {
  Shown hud(mapHud(context(), {"pellora", "Sort Puzzle", "Water", 5, 7, 0, false}));
  const ui::Rect bar = hud.bounds("top-bar");
  EXPECT_DOUBLE_EQ(bar.x, 0);
  EXPECT_DOUBLE_EQ(bar.y, 0);
  EXPECT_DOUBLE_EQ(bar.width, 1100);
  // The top bar is measured from the right: the gear covers 1044 to 1088, the star pill ends 10 px
  // before it at 1034, and the look pill ends 8 px before the star pill. Widening any of them
  // pushes the ones on its left towards the title.
  const ui::Rect gear = hud.bounds(*ui::findByLabel(hud.root(), "Settings"));
  EXPECT_DOUBLE_EQ(gear.width, 44);
  EXPECT_DOUBLE_EQ(gear.right(), 1100 - 12);
  const ui::Rect stars = hud.bounds("star-pill"), look = hud.bounds("look-pill");
  EXPECT_DOUBLE_EQ(stars.height, 36);
  EXPECT_NEAR(stars.x - look.right(), 8, 1e-9);
  EXPECT_NEAR(gear.x - stars.right(), 10, 1e-9);
  // The title must end before the look pill starts, so the text and the pills do not overlap.
  EXPECT_LT(hud.bounds(*hud.byText("pellora")).right(), look.x);
}

}  // namespace
}  // namespace pellora::game::screens
