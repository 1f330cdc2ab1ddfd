// The shop's "My key" tab inside the real hub: its texts, the key text selected whole by one
// click, the key field (40 characters, shown in capitals, Enter runs "Use my key" and goes no
// further), and a render to look at.
#include "meta/hub/key_tab.h"

#include <filesystem>

#include "hub_fixture.h"
#include "ui/input.h"

namespace pellora::meta {
namespace {

// Fixture for the key tab. startWithTab builds a new hub, opens the shop and switches to the tab,
// after which a test looks at the panel and presses its parts. Every action the tab fires ends up
// in keyActions, so no online service is needed.
class KeyTab : public testing::HubTest {
 protected:
  // The hub with the tab plugged in as the online services plug it; actions are recorded.
  void startWithTab(bool keyOn, ui::Size window = {1100, 800}) {
    setDay("2026-12-15");
    hub = std::make_unique<Hub>(
        HubEnv{store, timers, testing::sharedKit(), [this] { return now; }, [] { return 1.0; }});
    hub->resize(window);
    // The lambda copies keyOn and the width because the hub calls it after startWithTab has
    // returned, when references to its parameters would dangle.
    hub->extensions.keyTab = [keyOn, width = window.width] {
      return keyTab({keyOn, keyOn ? "BRV-K7MNP-QRSTV-WXYZ0-12345" : "", width});
    };
    // Just the id is recorded; the second argument is dropped, so these tests do not check what
    // text goes with an action.
    hub->extensions.keyAction = [this](std::string_view id, std::string_view) {
      keyActions.emplace_back(id);
    };
    hub->init(hooks());
    hub->open(kShopPanel);
    // ASSERT_TRUE returns from startWithTab alone, so the calling test still goes on after a
    // failure here.
    ASSERT_TRUE(pressAction(actions::kTab, kKeyTab));
  }
  // Ids in the order they were fired. Nothing clears the list, so a test that fires twice must
  // expect both entries.
  std::vector<std::string> keyActions;
};

TEST_F(KeyTab, OffersAKeyUntilThePlayerHasOne) {
  startWithTab(false);
  EXPECT_TRUE(panelShows(
      "Get a free brenvo key to keep your gems, looks and season progress safe and use them on "
      "any device. No email or password needed."));
  EXPECT_EQ(inPanel(ui::withText("Copy key")), nullptr);
  // A null result shows that the key element is absent, not merely empty.
  EXPECT_EQ(ui::findByName(panel(), kKeyTextName), nullptr);
  ASSERT_TRUE(pressText("Get my brenvo key"));
  // Comparing the whole list also shows that one press fired one action.
  EXPECT_EQ(keyActions, std::vector<std::string>{"makekey"});
  for (const char* shown : {"Have a key from another device?", "Use my key",
                            "Your things from that key are added to this device. Gems and looks "
                            "you already have here are kept."})
    EXPECT_TRUE(panelShows(shown)) << shown;
}

TEST_F(KeyTab, ShowsTheKeySelectedWholeByOneClick) {
  startWithTab(true);
  EXPECT_TRUE(panelShows("Your brenvo key"));
  const ui::Element* key = ui::findByName(panel(), kKeyTextName);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->text(), "BRV-K7MNP-QRSTV-WXYZ0-12345");
  EXPECT_TRUE(key->selectable());
  EXPECT_EQ(key->style.text.face, ui::FontFace::Monospace);
  EXPECT_EQ(key->style.text.wrap, ui::TextWrap::Anywhere);
  ASSERT_TRUE(hub->panelLayer().press(*key));
  EXPECT_EQ(hub->panelLayer().selectedText(), "BRV-K7MNP-QRSTV-WXYZ0-12345");
  EXPECT_TRUE(panelShows(
      "Your key brings your gems, looks and season progress to any device and to every brenvo "
      "game. Keep it private: anyone with your key gets your things."));
  ASSERT_TRUE(pressText("Copy key"));
  EXPECT_EQ(keyActions, std::vector<std::string>{"copykey"});
  EXPECT_FALSE(panelShows("Get my brenvo key"));
}

TEST_F(KeyTab, KeyTextGrowsWithTheWindow) {
  struct Case {
    double width, size;
  };
  // The expected sizes fit 4.2% of the width, held between 15 and 21: 400 gives 16.8, while 300
  // would give 12.6 and is raised to 15, and 1100 would give 46.2 and is lowered to 21.
  for (const Case c :
       {Case{300, 15}, Case{360, 15.12}, Case{400, 16.8}, Case{480, 20.16}, Case{1100, 21}})
    EXPECT_DOUBLE_EQ(keyTextSize(c.width), c.size) << c.width;
}

TEST_F(KeyTab, FieldTakesFortyCharactersAndEnterRunsUseMyKey) {
  startWithTab(false);
  ui::Layer& layer = hub->panelLayer();
  const ui::Element* field = ui::findByName(panel(), kKeyFieldName);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->field().placeholder, "BRV-XXXXX-XXXXX-XXXXX-XXXXX");
  // Capitals are a matter of style: the value keeps the letters as typed, as the lower-case check
  // at the end of this test shows.
  EXPECT_TRUE(field->style.text.upperCase);
  ASSERT_TRUE(layer.focus(kKeyFieldName));
  // The entry has 49 characters. It is taken and cut to the limit rather than refused as a whole.
  EXPECT_TRUE(layer.input(ui::TextEntry{"brv-k7mnp-qrstv-wxyz0-12345-and-far-too-much-more"}));
  EXPECT_EQ(layer.fieldValue(kKeyFieldName)->size(), kKeyFieldLength);
  // Enter runs "usekey" and is taken by the field: the game never sees it.
  EXPECT_TRUE(layer.input(ui::KeyPress{"Enter"}));
  EXPECT_EQ(keyActions, std::vector<std::string>{"usekey"});
  EXPECT_TRUE(layer.input(ui::KeyPress{"a"}));
  EXPECT_TRUE(layer.input(ui::KeyPress{"Escape"}));  // leaves the field, taken all the same
  // With the field left, the same key that was taken before Escape is now passed on.
  EXPECT_FALSE(layer.input(ui::KeyPress{"a"}));
  ASSERT_TRUE(pressText("Use my key"));
  // The button fires the same id as Enter, so the list now holds it twice.
  EXPECT_EQ(keyActions, (std::vector<std::string>{"usekey", "usekey"}));
  // The typed text stays after the panel is built again.
  hub->open(kShopPanel);
  EXPECT_EQ(layer.fieldValue(kKeyFieldName)->substr(0, 10), "brv-k7mnp-");
}

TEST_F(KeyTab, Renders) {
  // A relative path, so the images land in the working directory of the test run; an existing
  // folder is no error.
  const std::filesystem::path out = "key-tab-renders";
  std::filesystem::create_directories(out);
  for (const bool keyOn : {false, true}) {
    for (const ui::Size window : {ui::Size{1100, 800}, ui::Size{390, 800}}) {
      // Each round replaces the hub, so the panel layer is fetched anew from it below and never
      // kept across rounds.
      startWithTab(keyOn, window);
      advance(1000);
      const std::string name = std::string(keyOn ? "key-on" : "key-off") + "-" +
                               std::to_string(static_cast<int>(window.width)) + ".png";
      gfx::Canvas canvas = gfx::Canvas::image(int(window.width), int(window.height));
      canvas.fillRect({0, 0, window.width, window.height}, gfx::Color::rgb(0x13, 0x18, 0x24));
      hub->panelLayer().resize(window);
      hub->panelLayer().advance(0);
      hub->panelLayer().draw(canvas);
      // The test checks that the image could be written, not how it looks; names such as
      // key-off-390.png tell the four apart.
      EXPECT_TRUE(canvas.writePng((out / name).string())) << name;
    }
  }
}

}  // namespace
}  // namespace pellora::meta
