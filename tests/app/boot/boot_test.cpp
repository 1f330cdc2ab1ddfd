/*
 * Runs whole boots on a headless game made of recording fakes, and judges them by the shared log,
 * the boot's state and a clock that the tests move themselves. Stored settings and hooks are put
 * in place before start(), because the boot uses them while it runs. Tests that care only about
 * later events clear the log first. Deadlines are pinned from both sides: one millisecond before,
 * nothing has happened, and one more millisecond brings the change.
 */
#include "app/boot/boot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/frame/frame_math.h"
#include "app/splash/splash_layer.h"
#include "boot_fakes.h"

namespace pellora::app {
namespace {

using testing::FakeGame;
using testing::Log;

long countOf(const Log& log, const std::string& entry) {
  return std::count(log.begin(), log.end(), entry);
}

TEST(Boot, StartsEveryPartInItsOrder) {
  FakeGame fake;
  fake.start({1100, 800, 1});
  // The whole log is compared, so an extra, missing or moved entry fails the test. "switches 01"
  // is the fake shell's own pair, effects off and music on, and it comes after the save record is
  // loaded.
  const Log expected = {
      "sound.make",         "hub.make",    "shell.make sort", "loadSaveRecord",
      "switches 01",        "attachInput", "hub.start",       "resize 1100x800",
      "centreMap 1100x800", "buildMapHud", "ping pellora",
  };
  EXPECT_EQ(fake.log, expected) << "the first frame shows the splash alone, not the HUD beneath";
  EXPECT_EQ(fake.game->framesRun(), 1) << "the first frame goes out once the boot is done";
  EXPECT_EQ(fake.boot().state().mode, Mode::map);
  EXPECT_EQ(fake.shell->mapSteps.size(), 1u) << "the first frame is drawn at once";
}

TEST(Boot, ResolvesTheLookFromTheStore) {
  struct Case {
    std::optional<std::string> stored;
    std::string look;
  };
  // A stored look counts only when it matches an id exactly: "Potion" with a capital, an empty
  // text and an unknown text each fall back to "sort", as does an empty store.
  const Case cases[] = {{std::nullopt, "sort"}, {"balls", "balls"},
                        {"potion", "potion"},   {"Potion", "sort"},
                        {"", "sort"},           {"'; DROP TABLE kv; --", "sort"}};
  for (const Case& c : cases) {
    FakeGame fake;
    if (c.stored) fake.store.set(kVariantKey, *c.stored);
    fake.start();
    EXPECT_EQ(countOf(fake.log, "shell.make " + c.look), 1) << c.stored.value_or("<none>");
    EXPECT_EQ(fake.boot().context().look.id, c.look);
  }
}

TEST(Boot, SplashFollowsTheDebugSwitch) {
  struct Case {
    std::optional<std::string> stored;
    Millis fadeAt, goneAt;
  };
  // Only the exact text "1" shortens the splash; "true" and "1 " with a trailing space leave it at
  // full length. The fade itself lasts 500 ms normally (1200 to 1700) and 50 ms with the switch
  // on.
  const Case cases[] = {{"1", 0, 50},
                        {std::nullopt, 1200, 1700},
                        {"0", 1200, 1700},
                        {"true", 1200, 1700},
                        {"1 ", 1200, 1700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<none>"));
    FakeGame fake;
    if (c.stored) fake.store.set(kDebugKey, *c.stored);
    fake.start();
    const SplashLayer& splash = fake.boot().splash();
    EXPECT_TRUE(splash.visible());
    if (c.fadeAt > 0) {
      // For a fade at 1200 this stops at 1199, and the next millisecond starts the fade.
      fake.game->advance(c.fadeAt - 1);
      EXPECT_FALSE(splash.fading());
      EXPECT_TRUE(splash.takesInput()) << "the splash covers the window until it fades";
      fake.game->advance(1);
    } else {
      // With a fade at 0, one millisecond before would be a negative step; advancing by 0 runs
      // what is already due.
      fake.game->advance(0);
    }
    EXPECT_TRUE(splash.fading());
    EXPECT_FALSE(splash.takesInput());
    // From the start of the fade, 1700 - 1200 - 1 = 499 ms leave the splash still there, and one
    // more removes it.
    fake.game->advance(c.goneAt - c.fadeAt - 1);
    EXPECT_FALSE(splash.gone());
    fake.game->advance(1);
    EXPECT_TRUE(splash.gone());
    EXPECT_FALSE(splash.visible());
  }
}

TEST(Boot, ReadsTheDebugSwitchAfterTheHubHasStarted) {
  FakeGame fake;
  fake.onHubStart = [](const HubStartRecord&, BootContext& context) {
    // The switch is not in the store until the hub starts, so a boot that read it any earlier
    // would miss it and keep the long splash.
    context.store.set(kDebugKey, "1");
  };
  fake.start();
  EXPECT_TRUE(fake.boot().state().debug);
  fake.game->advance(50);
  EXPECT_TRUE(fake.boot().splash().gone());
}

TEST(Boot, OffersTheDailyGiftOnceAfter1900msOnlyWhileOnTheMap) {
  FakeGame onMap;
  onMap.start();
  onMap.game->advance(1899);
  EXPECT_EQ(countOf(onMap.log, "autoDaily"), 0);
  onMap.game->advance(1);
  EXPECT_EQ(countOf(onMap.log, "autoDaily"), 1);
  onMap.game->advance(60'000);
  EXPECT_EQ(countOf(onMap.log, "autoDaily"), 1) << "once per start";

  FakeGame playing;
  playing.start();
  playing.game->advance(1000);
  playing.boot().context().state.mode = Mode::play;  // a level started within 1900 ms
  // This takes the clock to 2000 ms, past the offer's 1900, while a level is on. The offer is then
  // dropped, not put off: going back to the map and waiting a minute does not bring it.
  playing.game->advance(1000);
  playing.boot().context().state.mode = Mode::map;
  playing.game->advance(60'000);
  EXPECT_EQ(countOf(playing.log, "autoDaily"), 0);
}

TEST(Boot, HandsTheHubItsStartRecord) {
  FakeGame fake;
  HubStartRecord seen;
  // Copies the record out, so that its callbacks can be called after start() has returned.
  fake.onHubStart = [&seen](const HubStartRecord& record, BootContext&) { seen = record; };
  fake.start();
  EXPECT_EQ(seen.game, "pellora");
  EXPECT_EQ(seen.title, "pellora");
  EXPECT_EQ(seen.version, "0.3.2");
  EXPECT_EQ(seen.slots, (std::vector<HubSlot>{{"board", "Boards", "board"},
                                              {"sparkle", "Sparkles", "sparkle"}}));
  ASSERT_TRUE(seen.onOpen && seen.onClose && seen.apply);

  // From here the log holds only what the callbacks cause. It is not cleared again, so the second
  // comparison shows that closing during play added nothing to the one entry.
  fake.log.clear();
  seen.onOpen();
  seen.onClose();
  EXPECT_EQ(fake.log, Log{"buildMapHud"}) << "closing a panel on the map rebuilds its HUD";
  fake.boot().context().state.mode = Mode::play;
  seen.onClose();
  EXPECT_EQ(fake.log, Log{"buildMapHud"}) << "but not during play";

  seen.apply("board", ItemColours{"#102030", "#a0b0c0"});
  EXPECT_EQ(fake.boot().boardLook().board, "#102030");
}

TEST(Boot, UnlocksTheSoundOnPressKeyAndTouchEndBeforeAnyHandler) {
  struct Case {
    InputEvent event;
    bool unlocks;
  };
  // The HUD covers 200 by 100 from the corner, so (50, 50) lands on it and (500, 500) falls
  // through to the surface; a press must unlock the sound on either path.
  const Case cases[] = {
      {PointerDown{500, 500, 0}, true},
      {PointerDown{50, 50, 0}, true},  // on the HUD
      {KeyDown{"a", false}, true},
      {Touch{TouchPhase::end, 1, 10, 10}, true},
      {Touch{TouchPhase::start, 1, 10, 10}, false},
      {PointerMove{5, 5, false}, false},
      {PointerUp{500, 500, 0}, false},
      {Wheel{500, 500, 0, 30}, false},
      {KeyUp{"a"}, false},
  };
  for (const Case& c : cases) {
    FakeGame fake;
    fake.start();
    fake.game->advance(2000);  // splash gone
    fake.log.clear();
    fake.game->input(c.event);
    const std::string name = testing::eventName(c.event);
    ASSERT_FALSE(fake.log.empty()) << name << ": every input reaches a handler";
    if (c.unlocks) {
      // Being first in the log shows that the unlock ran before the handler, and the count shows
      // that no handler caused a second one.
      EXPECT_EQ(fake.log.front(), "unlock") << name;
      EXPECT_EQ(countOf(fake.log, "unlock"), 1) << name;
    } else {
      EXPECT_EQ(countOf(fake.log, "unlock"), 0) << name;
    }
  }
}

TEST(Boot, InputGoesToTheTopmostLayerThatTakesItThenToTheSurface) {
  FakeGame fake;
  fake.start();
  fake.game->input(PointerDown{50, 50, 0});  // under the splash, which covers everything
  EXPECT_EQ(countOf(fake.log, "hud PointerDown"), 0);
  EXPECT_EQ(countOf(fake.log, "surface PointerDown"), 0);
  fake.game->advance(1200);  // fading: no longer takes input
  fake.log.clear();
  fake.game->input(PointerDown{50, 50, 0});
  fake.game->input(PointerUp{50, 50, 0});
  fake.game->input(PointerDown{500, 500, 0});
  fake.game->input(Wheel{500, 500, 0, 100});
  // Each of the two presses brings its own "unlock" just ahead of its handler; the release and the
  // wheel bring none. The wheel at (500, 500) misses the HUD and reaches the surface.
  EXPECT_EQ(fake.log, (Log{"unlock", "hud PointerDown", "hud PointerUp", "unlock",
                           "surface PointerDown", "surface Wheel"}));
}

TEST(Boot, VisibilityChangesReachTheHub) {
  FakeGame fake;
  fake.start();
  fake.log.clear();
  fake.game->input(Visibility{false});
  fake.game->input(Visibility{true});
  // The whole log is compared, so this also shows that a visibility change is not passed on to the
  // HUD or the surface.
  EXPECT_EQ(fake.log, (Log{"hidden", "shown"}));
}

TEST(Boot, StartsLoadingTheLooksBackdropTheMapPropsAndButtonSkinsEachOnce) {
  FakeGame fake;
  fake.store.set(kVariantKey, "potion");
  fake.start();
  gfx::PictureCache& pictures = fake.boot().context().pictures;
  pictures.clear();
  fake.game->loadPictures();
  // A set, because worlds may share a prop and a shared picture is to be counted once.
  std::set<std::string_view> props;
  for (const World& world : gameConfig().worlds)
    props.insert(world.props.begin(), world.props.end());
  // One backdrop, the distinct props and four button skins.
  EXPECT_EQ(pictures.size(), 1 + props.size() + 4);
  EXPECT_FALSE(pictures.get("art/potion/scene.webp").empty());
  EXPECT_FALSE(pictures.get("art/btn-green.webp").empty());
  EXPECT_EQ(pictures.size(), 1 + props.size() + 4) << "both were among those loaded";
}

TEST(Boot, ReloadRunsTheWholeBootAgainWithTheStoredLook) {
  FakeGame fake;
  // Set through the hook, not on fake.shell after the start, so the shell made by the reload gets
  // the same handler.
  fake.setUpShell = [&fake](testing::FakeShell& shell) {
    shell.onSurfaceInput = [&fake](const InputEvent&) {
      // The look card: store the chosen look and reload.
      fake.boot().context().store.set(kVariantKey, "balls");
      fake.boot().context().control.reload();
    };
  };
  fake.start();
  fake.game->advance(1800);  // splash gone
  fake.game->input(PointerDown{600, 600, 0});
  // The first start counts as a run too, so one reload makes two.
  EXPECT_EQ(fake.boot().runCount(), 2);
  EXPECT_EQ(fake.boot().context().look.id, "balls");
  EXPECT_EQ(countOf(fake.log, "shell.make balls"), 1);
  EXPECT_TRUE(fake.boot().splash().visible()) << "the splash comes back";
  EXPECT_FALSE(fake.boot().splash().fading());
  // The first run had already used 1800 of its 1900 ms, so a timer left over from it would fire
  // 100 ms into this step. The new run counts its own 1900 from the reload.
  fake.game->advance(1899);
  EXPECT_EQ(countOf(fake.log, "autoDaily"), 0) << "the first run's timers went with it";
  fake.game->advance(1);
  EXPECT_EQ(countOf(fake.log, "autoDaily"), 1);
}

TEST(Boot, LookArtPathsPointTokensAtTheLooksFolder) {
  struct Case {
    std::string_view look, path, resolved;
  };
  // Only the "./art/t0.webp" and "./art/t3.webp" rows change. A path without the leading "./"
  // stays as it is, and so does "./art/ui-round.webp", which even keeps its "./".
  const Case cases[] = {{"balls", "./art/t3.webp", "art/balls/t3.webp"},
                        {"sort", "./art/t0.webp", "art/sort/t0.webp"},
                        {"potion", "art/map/tree.webp", "art/map/tree.webp"},
                        {"potion", "./art/ui-round.webp", "./art/ui-round.webp"},
                        {"potion", "art/t1.webp", "art/t1.webp"}};
  for (const Case& c : cases)
    EXPECT_EQ(lookArtPath(c.look, c.path), c.resolved) << c.path;
}

}  // namespace
}  // namespace pellora::app
