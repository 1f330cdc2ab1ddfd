// The hub through its interface: panels built from the store, pressed through the panel
// layer's hit testing, on the hub's own clock and virtual time for the toasts.
#include <gtest/gtest.h>

#include <algorithm>

#include "hub_fixture.h"
#include "meta/fx/particles.h"
#include "support/assertion.h"

namespace pellora::meta {
namespace {

using testing::HubTest;

// Plays the hub as a user would: start builds a new one on a chosen day, a test opens a panel and
// presses what it shows, and the checks read the record, the toasts, the recorded hooks and the
// rebuilt panel. Two times run apart: setDay moves the calendar day, while advance moves the clock
// behind the toasts. The store belongs to the fixture and outlives each hub, so a table of cases
// must empty it before start, and a restart finds what was saved. Presses go through hit testing,
// which is why tests with long panels use this tall window.
constexpr ui::Size kTall{1100, 4000};  // every row of a long panel on screen, none scrolled

// A missing element counts as untagged, so a true result also proves that the element is there,
// while a false one does not.
bool hasTag(const ui::Element* e, std::string_view tag) {
  return e != nullptr && e->hasTag(tag);
}

std::size_t badge(Hub& hub) {
  // Kept in a variable because the element found below points into it.
  const std::optional<ui::Element> bar = hub.menuBar();
  if (!bar) return 0;
  const ui::Element* b = ui::findByName(*bar, "badge");
  // Reads the number as the player sees it; no menu bar and no badge both count as 0.
  return b == nullptr ? 0 : static_cast<std::size_t>(std::stoi(ui::allText(*b)));
}

TEST_F(HubTest, DailyPanelBeforeAndAfterClaimingAndOnTheNextDay) {
  start("2026-12-15");
  hub->open(kDailyPanel);
  EXPECT_TRUE(panelShows("Claim today's gift"));
  EXPECT_TRUE(hasTag(inPanel(ui::withName("day-1")), "current"));
  EXPECT_FALSE(hasTag(inPanel(ui::withName("day-1")), "done"));

  ASSERT_TRUE(pressText("Claim today's gift"));
  EXPECT_EQ(record().gems, 10);
  EXPECT_EQ(hub->toasts(), std::vector<std::string>{"+10 gems"});
  EXPECT_EQ(hub->store()->season("winter-2026").pts, 5);  // the gift's season points
  EXPECT_TRUE(panelShows("Claimed today. Come back tomorrow!"));
  EXPECT_FALSE(panelShows("Claim today's gift"));
  EXPECT_TRUE(hasTag(inPanel(ui::withName("day-1")), "done"));
  // The second day becomes current only when the date changes, not as soon as the first is
  // claimed.
  EXPECT_FALSE(hasTag(inPanel(ui::withName("day-2")), "current"));

  // Only the date moves; the hub and its store stay, so the first day's claim still stands.
  setDay("2026-12-16");
  hub->open(kDailyPanel);
  EXPECT_TRUE(hasTag(inPanel(ui::withName("day-1")), "done"));
  EXPECT_TRUE(hasTag(inPanel(ui::withName("day-2")), "current"));
  ASSERT_TRUE(pressText("Claim today's gift"));
  // The first day's 10 gems and 15 for the second.
  EXPECT_EQ(record().gems, 25);
}

TEST_F(HubTest, ClaimOneThenClaimAllAndTheBadgeCountsWhatIsLeft) {
  start("2026-12-15", kTall);
  EXPECT_EQ(badge(*hub), 0u);
  hub->points(10);  // tier 1 reached
  EXPECT_EQ(badge(*hub), 1u);
  EXPECT_EQ(hub->toasts().back(), "Winter reward ready! Open the season to claim it.");
  // 25 points in all: tier 1's reward is still waiting, and tier 2 adds two, so the badge goes
  // from 1 to 3.
  hub->points(15);  // tier 2 too: its free and its premium reward
  EXPECT_EQ(badge(*hub), 3u);

  hub->open(kSeasonPanel);
  EXPECT_TRUE(panelShows("Winter season")) << ui::allText(panel());
  // The argument is the tier's index, counted from 0, and a letter for the row, here the free one.
  ASSERT_TRUE(pressAction(actions::kClaim, "0:f"));
  EXPECT_EQ(record().gems, 20);
  EXPECT_EQ(hub->toasts().back(), "+20 gems");
  EXPECT_EQ(badge(*hub), 2u);
  EXPECT_EQ(inPanel(ui::withAction(actions::act(actions::kClaim).name, "0:f")), nullptr);

  ASSERT_TRUE(pressText("Claim all rewards"));
  // The rest brings 20 more gems and the deluxe board, both from tier 2.
  EXPECT_EQ(record().gems, 40);
  EXPECT_TRUE(hub->store()->owns("winter-board-deluxe"));
  EXPECT_EQ(hub->toasts().back(), "All rewards claimed!");
  EXPECT_EQ(badge(*hub), 0u);
  EXPECT_FALSE(panelShows("Claim all rewards"));
  EXPECT_EQ(inPanel(ui::withAction(actions::act(actions::kClaim).name)), nullptr);
}

TEST_F(HubTest, BuyingWithEnoughAndWithTooFewGems) {
  struct Case {
    long long gems;
    bool bought;
    long long left;
    std::string toast;
  };
  // The board costs 350, so the cases are one gem short, the exact price and more than enough:
  // 1000 − 350 leaves 650.
  const Case cases[] = {
      {349, false, 349, "Not enough gems yet. Claim your daily gift and season rewards."},
      {350, true, 0, "Spring board is yours!"},
      {1000, true, 650, "Spring board is yours!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    // Emptied before start, or the board bought in one case would already be owned in the next.
    store = MemoryStore();
    applied.clear();
    start("2026-12-15", kTall);
    setGems(c.gems);
    hub->open(kShopPanel);
    ASSERT_TRUE(pressText("Seasons"));
    EXPECT_EQ(hub->shopTab(), "season");
    // The press succeeds even with too few gems: the button is there and answers with a toast, and
    // the gems stay untouched.
    ASSERT_TRUE(pressAction(actions::kBuy, "spring-board"));
    EXPECT_EQ(record().gems, c.left);
    EXPECT_EQ(hub->store()->owns("spring-board"), c.bought);
    EXPECT_EQ(hub->toasts().back(), c.toast);
    // Looked up after the press, so it shows the panel as the purchase left it.
    const ui::Element* card = inPanel(ui::withName("card:spring-board"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ui::findByText(*card, "Using") != nullptr, c.bought);
    // Buying also puts the look on, with one call to the game's hook; a refused purchase makes
    // none.
    EXPECT_EQ(applied, c.bought ? std::vector<std::string>{"board=#5a2a48/#8fd694"}
                                : std::vector<std::string>{});
  }
}

TEST_F(HubTest, WinterLooksAreSeasonRewardsDuringWinterOnly) {
  start("2026-12-15", kTall);
  hub->open(kShopPanel);
  ASSERT_TRUE(pressText("Seasons"));
  const ui::Element* card = inPanel(ui::withName("card:winter-board"));
  ASSERT_NE(card, nullptr);
  EXPECT_NE(ui::findByText(*card, "Season reward"), nullptr);
  // While its season runs the look can be earned but not bought, so the card has no buy button.
  EXPECT_EQ(ui::findByAction(*card, actions::act(actions::kBuy).name), nullptr);
}

TEST_F(HubTest, UsingAndTakingOffABoardLookChangesTheBoardAndGivesItBack) {
  start("2026-12-15", kTall);
  setGems(300);
  hub->open(kShopPanel);
  ASSERT_TRUE(pressAction(actions::kBuy, "candy-board"));
  // A single entry: starting without a look in use made no call to the hook.
  EXPECT_EQ(applied, std::vector<std::string>{"board=#4a1f3e/#7fd7ff"});
  EXPECT_EQ(record().eq.at("board"), "candy-board");

  ASSERT_TRUE(pressText("Using"));
  EXPECT_EQ(applied.back(), "board=none");
  // Taking a look off removes the slot's entry rather than leaving an empty one.
  EXPECT_FALSE(record().eq.contains("board"));
  ASSERT_TRUE(pressText("Use"));
  EXPECT_EQ(applied.back(), "board=#4a1f3e/#7fd7ff");

  // The look in use is put on again at the next start.
  applied.clear();
  // The store is left alone here, so the new hub finds the look saved by the old one. The list was
  // cleared first, so what it holds comes from this start.
  hub.reset();
  start("2026-12-15", kTall);
  EXPECT_EQ(applied, std::vector<std::string>{"board=#4a1f3e/#7fd7ff"});
}

TEST_F(HubTest, EffectsOffThisSeasonAndAnOwnedEffect) {
  start("2026-12-15", kTall);
  std::vector<FxChoice> shown;
  // Set after start, so the list records only the changes made by the presses below: Off, then
  // This season.
  hub->extensions.showFx = [&shown](const FxChoice& fx) { shown.push_back(fx); };
  EXPECT_EQ(hub->fx().kind, "snow");
  hub->open(kShopPanel);
  ASSERT_TRUE(pressText("Effects"));

  ASSERT_TRUE(pressText("Off"));
  EXPECT_EQ(hub->fx().kind, "none");
  EXPECT_EQ(record().fx, "off");
  EXPECT_TRUE(hasTag(inPanel(ui::withAction(actions::act(actions::kFx).name, "off")), "selected"));

  ASSERT_TRUE(pressText("This season"));
  EXPECT_EQ(hub->fx().kind, "snow");
  EXPECT_EQ(hub->fx().motif, "snowflake");
  EXPECT_FALSE(hub->fx().gold);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, "none");
  EXPECT_EQ(shown[1].kind, "snow");

  hub->store()->give(Reward::ofItem("fx-spring"));
  // Opened again to build the panel with the new item; the shop comes back on the Effects tab.
  hub->open(kShopPanel);
  ASSERT_TRUE(pressAction(actions::kEquip, "fx-spring"));
  EXPECT_EQ(hub->fx().kind, "petals");
  ASSERT_TRUE(pressText("Using"));  // back to the season's own effect
  EXPECT_EQ(record().fx, "auto");
  EXPECT_EQ(hub->fx().kind, "snow");
}

// The seasons file's rule: a season whose particles are missing or of a kind the overlay does
// not know falls as sun sprites, never as nothing.
TEST_F(HubTest, ASeasonWithoutAKnownParticleKindFallsAsSunSprites) {
  // Only the first row names a kind the overlay knows; the empty, "none" and unknown names must
  // all end in the fallback.
  const struct {
    const char* particles;
    bool sun;  // falls as sun sprites rather than as its own kind
  } cases[] = {{"snow", false}, {"", true}, {"none", true}, {"rain", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.particles);
    start("2026-12-15");
    SeasonsFile file = builtinSeasonsFile();
    for (Season& season : file.seasons)
      if (season.id == "winter") season.particles = c.particles;
    // Given to a running hub, whose effect must follow without a restart.
    hub->useSeasonsFile(file);
    const std::string kind = hub->fx().kind;
    // The season's motif stays as it was even when its kind is replaced.
    EXPECT_EQ(hub->fx().motif, "snowflake");
    if (!c.sun) {
      EXPECT_EQ(kind, c.particles);
      continue;
    }
    EXPECT_NE(kind, "none");
    EXPECT_FALSE(kind.empty());
    EXPECT_EQ(spriteMotifs(kind), std::vector<std::string_view>{"sun"});
    // This rules out sunbeams as the fallback: they have the sun motif too, but they rise.
    EXPECT_FALSE(rises(kind));
  }
}

TEST_F(HubTest, AThirdToastPushesOutTheOldestAndEachLeavesAfterItsTime) {
  start();
  hub->toast("one");
  advance(1000);
  hub->toast("two");
  // The third toast pushes out "one" although its time is not up. The two left were both shown at
  // 1000 ms, so they leave together.
  hub->toast("three");
  EXPECT_EQ(hub->toasts(), (std::vector<std::string>{"two", "three"}));
  // The time "one" would have ended passes in here, and it must not take either of the others with
  // it.
  advance(kToastGoneMs - 1);
  EXPECT_EQ(hub->toasts(), (std::vector<std::string>{"two", "three"}));
  advance(1);
  EXPECT_TRUE(hub->toasts().empty());
  EXPECT_EQ(hub->toastLayer().root(), nullptr);
}

TEST_F(HubTest, TheDailyGiftOpensByItselfOnlyWhenReadyAndNothingElseIsOpen) {
  struct Case {
    const char* what;
    bool claimedToday;
    bool shopOpen;
    const char* debugKey;
    std::string panel;  // the panel open afterwards; empty: none
  };
  const Case cases[] = {
      {"ready", false, false, nullptr, "daily"},
      {"claimed today", true, false, nullptr, ""},
      {"a panel is open", false, true, nullptr, "shop"},
      {"debug mode", false, false, "pellora.debug", ""},
      {"debug by any key", false, false, "brenvo.debug", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store = MemoryStore();
    // The value is "0" and still counts as debug mode: having the key is what matters, whatever
    // stands before ".debug". It is stored before start, so the hub finds it from the beginning.
    if (c.debugKey != nullptr) static_cast<void>(store.set(c.debugKey, "0"));
    start();
    // Claimed straight in the store, which opens no panel.
    if (c.claimedToday) static_cast<void>(hub->store()->claimDaily(now));
    if (c.shopOpen) hub->open(kShopPanel);
    hub->autoDaily();
    // The last panel's name counts only while a panel is open, so a closed one reads as empty.
    EXPECT_EQ(hub->panelOpen() ? hub->lastPanel() : std::string(), c.panel);
  }
}

TEST_F(HubTest, TheShopRemembersItsTabAndTheShadeClosesThePanel) {
  start();
  hub->open(kShopPanel);
  EXPECT_EQ(opened, 1);
  ASSERT_TRUE(pressText("Effects"));
  EXPECT_EQ(opened, 1);  // a rebuild is no new opening
  // A press on the shade beside the panel.
  hub->panelLayer().input(ui::PointerDown{{6, 6}});
  hub->panelLayer().input(ui::PointerUp{{6, 6}});
  EXPECT_FALSE(hub->panelOpen());
  EXPECT_EQ(closed, 1);
  hub->open(kShopPanel);
  EXPECT_TRUE(hasTag(inPanel(ui::withAction(actions::act(actions::kTab).name, "fx")), "selected"));
  ASSERT_TRUE(hub->panelLayer().press(*ui::findByLabel(panel(), "Close")));
  EXPECT_EQ(closed, 2);
}

TEST_F(HubTest, TheActionTableRunsMarkedAndPlainNamesAndNothingElse) {
  start();
  std::vector<std::string> shared, games;
  hub->extensions.share = [&shared](std::string_view t) { shared.emplace_back(t); };
  hub->extensions.openGame = [&games](std::string_view id) { games.emplace_back(id); };
  // click returns whether the action is the hub's to run, not whether it changed anything.
  EXPECT_TRUE(hub->click(actions::act(actions::kShop)));
  EXPECT_EQ(hub->lastPanel(), "shop");
  // The plain name without the hub's mark works as well.
  EXPECT_TRUE(hub->click({"daily", ""}));
  EXPECT_EQ(hub->lastPanel(), "daily");
  EXPECT_TRUE(hub->click(actions::act(actions::kShare, "I won")));
  EXPECT_TRUE(hub->click(actions::act(actions::kGame, "mergo")));
  EXPECT_EQ(shared, std::vector<std::string>{"I won"});
  EXPECT_EQ(games, std::vector<std::string>{"mergo"});
  // Still the hub's action, so it returns true, but the tab stays as it was.
  EXPECT_TRUE(hub->click(actions::act(actions::kTab, "prices")));  // no such tab
  EXPECT_EQ(hub->shopTab(), "looks");
  EXPECT_FALSE(hub->click({"retry", ""}));  // another part's: not the hub's to run
  // Claims with a broken argument change nothing.
  hub->points(400);
  // In turn: empty, no number, an unknown row, a negative tier, one past the end and no row at
  // all.
  for (const char* arg : {"", "x:f", "0:q", "-1:f", "99:f", "0"})
    EXPECT_TRUE(hub->click(actions::act(actions::kClaim, arg))) << arg;
  EXPECT_EQ(record().gems, 0);
}

TEST_F(HubTest, AMarkedNameWithoutARowIsAFaultAndChangesNothing) {
  start();
  // The shop is opened first, so a name wrongly taken for another panel's would show in lastPanel.
  ASSERT_TRUE(hub->click(actions::act(actions::kShop)));
  // Names must match exactly: a capital letter or a trailing space already makes another name.
  for (const char* name : {"hub:nothing", "hub:Shop", "hub:claim "})
    EXPECT_ASSERTION(EXPECT_FALSE(hub->click({name, "0:f"})), "without a row");
  EXPECT_EQ(hub->lastPanel(), "shop");
  EXPECT_EQ(record().gems, 0);
}

TEST(HubActions, TheTableRunsEveryActionOfTheHubAndNoOther) {
  std::vector<std::string_view> names = Hub::actionNames();
  std::vector<std::string_view> all(actions::kAll.begin(), actions::kAll.end());
  // Sorted because the order of the table does not matter; comparing whole lists also catches a
  // name entered twice.
  std::ranges::sort(names);
  std::ranges::sort(all);
  EXPECT_EQ(names, all);
}

TEST_F(HubTest, MenuBarShowsTheSeasonTheGiftAndTheGems) {
  start("2026-12-15");
  setGems(12345);
  const std::optional<ui::Element> bar = hub->menuBar();
  ASSERT_TRUE(bar);
  EXPECT_NE(ui::findByText(*bar, "Winter"), nullptr);
  // Counting the 15th itself, 76 days reach the end of February 2027: 17 + 31 + 28.
  EXPECT_NE(ui::findByText(*bar, "Snow is falling on brenvo · 76 days left"), nullptr);
  EXPECT_NE(ui::findByText(*bar, "12,345"), nullptr);
  EXPECT_NE(ui::findByName(*bar, "gift-dot"), nullptr);
  static_cast<void>(hub->store()->claimDaily(now));
  // The bar is built anew from the store on each call, so a claim made behind the hub's back shows
  // at once.
  EXPECT_EQ(ui::findByName(*hub->menuBar(), "gift-dot"), nullptr);

  // No season on 2032-02-29: no season button, the rest stays.
  hub.reset();
  start("2032-02-29");
  EXPECT_EQ(ui::findByName(*hub->menuBar(), "season-button"), nullptr);
  EXPECT_NE(ui::findByText(*hub->menuBar(), "Daily gift"), nullptr);
}

}  // namespace
}  // namespace pellora::meta
