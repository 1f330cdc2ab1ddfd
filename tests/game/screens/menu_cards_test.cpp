// The pause, settings, how-to and looks cards: texts in order, switches and their glide,
// tiles of the looks in order with the current one marked, and the actions.
#include "game/screens/menu_cards.h"

#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace pellora::game::screens {
namespace {

using testing::context;
using testing::Shown;
using ui::operator""_rgb;

// Exercises the pause, settings, how-to and looks cards by building each from its model, showing
// it and comparing its texts, boxes, tags and actions. Press pairs a button's text with the action
// it must run, and expectPresses works through a list of such pairs on one shown card. The
// settings and looks tests also check the steps that make the models, settingsCardModel and
// lookTiles, against the game's configuration. Pictures come from a fixture shared between tests,
// which is why the preview test resets its record of requests before building its card.
struct Press {
  const char* text;
  ui::Action action;
};

// Presses each text in turn on the same card and expects exactly one action from each press. A
// failed ASSERT leaves this helper but not the test that called it, so the caller's later checks
// still run; the helper must return void for ASSERT to compile.
void expectPresses(Shown& card, std::initializer_list<Press> presses) {
  for (const Press& p : presses) {
    const auto ran = card.pressText(p.text);
    ASSERT_EQ(ran.size(), 1u) << p.text;
    EXPECT_EQ(ran[0], p.action) << p.text;
  }
}

TEST(PauseCard, KeepPlayingStartAgainBackToMap) {
  for (const bool daily : {false, true}) {
    Shown card(pauseCard(context(), daily));
    EXPECT_EQ(card.texts(),
              (std::vector<std::string>{"Paused", "Keep playing", "Start again", "Back to map"}));
    expectPresses(card, {{"Keep playing", {"close", ""}},
                         {"Start again", {daily ? "godaily" : "retry", ""}},
                         {"Back to map", {"map", ""}}});
  }
}

TEST(SettingsCard, ShowsTheSwitchesTheVersionLineAndItsButtons) {
  struct Case {
    bool sound, music, marks;
  };
  // Four of the eight combinations are enough: each switch is seen both on and off, and any two
  // switches differ in at least one case. A card that swapped two of them would fail.
  for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, false},
                       Case{false, false, true}}) {
    Shown card(settingsCard(context(), {"pellora", "0.3.2", c.sound, c.music, c.marks}));
    // Our own colour marks switch comes below the two sound switches.
    EXPECT_EQ(card.texts(),
              (std::vector<std::string>{"Settings", "Sound effects", "Music", "Colour marks",
                                        "pellora v0.3.2 · progress saved on this device",
                                        "How to play", "Close"}));
    const std::pair<const char*, bool> switches[] = {
        {"switch-sound", c.sound}, {"switch-music", c.music}, {"switch-marks", c.marks}};
    for (const auto& [name, on] : switches) {
      const ui::Element* s = card.byName(name);
      ASSERT_NE(s, nullptr);
      EXPECT_TRUE(s->hasTag(on ? "on" : "off")) << name;
      EXPECT_EQ(s->style.background.color, on ? "#3ccf86"_rgb : "#3a4562"_rgb) << name;
      const ui::Rect track = card.bounds(*s), knob = card.bounds(s->children()[0]);
      EXPECT_DOUBLE_EQ(track.width, 46);
      EXPECT_DOUBLE_EQ(knob.width, 20);
      // The 46 px track leaves 3 px around a 20 px knob. Off puts the knob at 3 and on puts it at
      // 46 - 3 - 20 = 23.
      EXPECT_DOUBLE_EQ(knob.x - track.x, on ? 23 : 3) << name;
      EXPECT_DOUBLE_EQ(knob.y - track.y, 3) << name;
    }
    // These presses land on the row's text, so the whole row works as a switch. The action names
    // the setting and not its new value, so the receiver does the flipping.
    expectPresses(card, {{"Sound effects", {"toggle", "sound"}},
                         {"Music", {"toggle", "music"}},
                         {"Colour marks", {"toggle", "marks"}},
                         {"How to play", {"how", ""}},
                         {"Close", {"close", ""}}});
  }
}

TEST(SettingsCard, PressingTheSwitchItselfFlipsTheSetting) {
  Shown card(settingsCard(context(), {"pellora", "0.3.2", true, false}));
  const auto ran = card.pressElement(card.byName("switch-music"));
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0], (ui::Action{"toggle", "music"}));
  EXPECT_NE(ui::findByLabel(card.root(), "Sound effects"), nullptr);
}

TEST(SettingsCard, TheKnobAndTrackGlideOverAFifthOfASecond) {
  Shown card(settingsCard(context(), {"pellora", "0.3.2", true, false}));
  // Showing the card again with music on starts the glide from the old state; 0.1 s is half of its
  // 0.2 s.
  card.show(settingsCard(context(), {"pellora", "0.3.2", true, true}), 0.1);
  // Looked up after the second show so that the pointer belongs to the tree now on screen.
  const ui::Element* s = card.byName("switch-music");
  ASSERT_NE(s, nullptr);
  // The card springs in again while the knob slides; measure the knob against its track.
  const auto knobOffset = [&] {
    const ui::Rect track = card.bounds(*s), knob = card.bounds(s->children()[0]);
    // Dividing by the track's measured width over 46 takes the card's own scale out of the result.
    // At scale 0.9 the track measures 41.4 px and a knob 20.7 px along it still reads as 23.
    return (knob.x - track.x) / (track.width / 46);
  };
  const double midway = knobOffset();
  // The ends of the glide are 3 and 23. Half a pixel of margin on both sides proves the knob has
  // left its start and has not jumped to its end.
  EXPECT_GT(midway, 3.5);
  EXPECT_LT(midway, 22.5);
  // This brings the total to 0.25 s, past the end of the glide, so the knob must now rest at 23.
  card.layer().advance(0.15);
  EXPECT_NEAR(knobOffset(), 23, 1e-6);
}

TEST(SettingsCardModel, ComesFromTheConfigurationAndTheRecord) {
  Settings settings;
  // Sound is the one value changed, so the expected music on and marks off come from the defaults
  // of Settings. The version is written out here and below and must be changed along with the
  // game's.
  settings.sound = false;
  EXPECT_EQ(settingsCardModel(gameConfig(), settings),
            (SettingsCardModel{"pellora", "0.3.2", false, true, false}));
  settings.marks = true;
  EXPECT_TRUE(settingsCardModel(gameConfig(), settings).marks);
  EXPECT_EQ(gameVersion(), "0.3.2");
}

TEST(HowToCard, OneLeftAlignedParagraphPerLine) {
  for (const bool balls : {false, true}) {
    const auto lines = howToPlay(balls);
    Shown card(howToCard(context(), lines));
    std::vector<std::string> want{"How to play"};
    want.insert(want.end(), lines.begin(), lines.end());
    want.emplace_back(kKeysLine);  // our own line, apart from the lines of play
    want.push_back("Close");
    EXPECT_EQ(card.texts(), want);
    const auto paragraphs = ui::findAll(card.root(), ui::withTag("paragraph"));
    // The count is fixed, while the expected texts above follow howToPlay. Adding a line of play
    // therefore fails here until the number is raised.
    ASSERT_EQ(paragraphs.size(), 4u);
    ASSERT_EQ(ui::findAll(card.root(), ui::withTag("keys")).size(), 1u);
    const ui::Rect cardBox = card.bounds("card");
    for (const ui::Element* p : paragraphs) {
      EXPECT_EQ(p->placed().text.align, ui::TextAlign::Left);
      EXPECT_NEAR(card.bounds(*p).x, cardBox.x + 3 + 20, 1e-9);  // border and side spacing
    }
    expectPresses(card, {{"Close", {"close", ""}}});
  }
}

TEST(LooksCard, TilesInTheConfigurationsOrderWithTheCurrentOneMarked) {
  for (const char* current : {"sort", "balls", "potion"}) {
    const auto tiles = lookTiles(gameConfig().variants, current);
    Shown card(looksCard(context(), tiles));
    EXPECT_EQ(card.texts(),
              (std::vector<std::string>{
                  "Choose a look", "Each look has its own levels and difficulty.", "Water",
                  "Normal", "Animal balls", "Easy · for kids", "Potions", "Hard", "Close"}));
    for (const char* id : {"sort", "balls", "potion"}) {
      const ui::Element* tile = card.byName(std::string("look-") + id);
      ASSERT_NE(tile, nullptr) << id;
      // Both names are C strings, and == on those would compare addresses. Wrapping one in a
      // string_view compares the characters.
      const bool isCurrent = std::string_view(id) == current;
      EXPECT_EQ(tile->hasTag("current"), isCurrent) << id;
      EXPECT_EQ(tile->style.border.color, isCurrent ? "#ffd23a"_rgb : "#ffffff2e"_rgb) << id;
      // The current look's tile is pressed as well: it is marked by its tag and border but still
      // runs "setlook".
      const auto ran = card.pressElement(tile, id);
      ASSERT_EQ(ran.size(), 1u) << id;
      EXPECT_EQ(ran[0], (ui::Action{"setlook", id}));
    }
    expectPresses(card, {{"Close", {"close", ""}}});
  }
}

TEST(LooksCard, TilesShowTheLooksTwoPreviewPictures) {
  // The fixture outlives a single test, so requests made for earlier cards would otherwise satisfy
  // the checks below. It has to be cleared before the card is built.
  testing::shared().asked.clear();
  Shown card(looksCard(context(), lookTiles(gameConfig().variants, "sort")));
  for (const char* id : {"sort", "balls", "potion"})
    for (const char* t : {"t0", "t1"}) {
      const std::string path = std::string("/art/") + id + "/" + t + ".webp";
      EXPECT_TRUE(testing::shared().asked.contains(path)) << path;
      EXPECT_FALSE(testing::shared().pictures.get(path).empty()) << path;
    }
  const ui::Element* tile = card.byName("look-balls");
  ASSERT_NE(tile, nullptr);
  const auto previews = ui::findAll(*tile, ui::withName("preview"));
  ASSERT_EQ(previews.size(), 2u);
  const ui::Rect a = card.bounds(*previews[0]), b = card.bounds(*previews[1]);
  EXPECT_NEAR(b.x - a.right(), 4, 1e-9);
  EXPECT_DOUBLE_EQ(a.width, b.width);
  // Side by side across the tile inside its border and spacing, each square and at least
  // 64 px wide.
  const ui::Rect box = card.bounds(*tile);
  // The tile's 2 px border and 10 px inner spacing put the pictures 12 px in from both sides.
  EXPECT_NEAR(a.x, box.x + 2 + 10, 1e-9);
  EXPECT_NEAR(b.right(), box.right() - 2 - 10, 1e-9);
  EXPECT_GE(a.width, 64);
  EXPECT_DOUBLE_EQ(a.height, a.width);
  EXPECT_DOUBLE_EQ(b.height, b.width);
}

// On the narrowest window the tiles shrink and their pictures stay square.
TEST(LooksCard, PreviewsStaySquareOnANarrowWindow) {
  // The 64 px minimum width is checked in the wide window above; here the pictures may be any
  // width above zero as long as they are square.
  for (const double width : {360.0, 390.0, 1100.0}) {
    Shown card(looksCard(context(), lookTiles(gameConfig().variants, "sort")), {width, 800});
    for (const ui::Element* p : ui::findAll(*card.byName("looks"), ui::withName("preview"))) {
      const ui::Rect r = card.bounds(*p);
      EXPECT_GT(r.width, 0) << width;
      EXPECT_DOUBLE_EQ(r.height, r.width) << width;
    }
  }
}

TEST(LooksCard, TwoEqualColumnsThatScrollPastSixtyPerCentOfTheWindow) {
  std::vector<LookTile> many;
  // Twelve tiles in two columns make six rows, more than the 480 px that 60 per cent of an 800 px
  // window allows. The look's id repeats because this test is about layout and not about the
  // looks.
  for (int i = 0; i < 12; ++i)
    many.push_back({"sort", "Water " + std::to_string(i), Audience::teen, i == 0});
  Shown card(looksCard(context(), many), {1100, 800});
  const ui::Rect scroller = card.bounds("looks-scroller");
  EXPECT_LE(scroller.height, 800 * 0.6 + 1e-9);
  const ui::Element* grid = card.byName("looks");
  const ui::Rect first = card.bounds(grid->children()[0]),
                 second = card.bounds(grid->children()[1]);
  EXPECT_DOUBLE_EQ(first.width, second.width);
  EXPECT_NEAR(second.x - first.right(), 10, 1e-9);
  // The grid keeps its full height while the scroller is cut to its limit. If the grid were
  // squeezed to fit instead, there would be nothing to scroll.
  EXPECT_GT(grid->placed().frame.height, scroller.height);  // the rest scrolls
}

TEST(AudienceLine, KidsAreMarkedForKids) {
  EXPECT_EQ(audienceLine(Audience::kids), "Easy · for kids");
  EXPECT_EQ(audienceLine(Audience::teen), "Normal");
  EXPECT_EQ(audienceLine(Audience::adult), "Hard");
}

}  // namespace
}  // namespace pellora::game::screens
