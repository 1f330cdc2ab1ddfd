#include <gtest/gtest.h>

#include <numeric>

#include "app/boot/boot.h"
#include "app/frame/frame_math.h"
#include "app/splash/splash_layer.h"
#include "boot_fakes.h"

namespace pellora::app {
namespace {

using testing::FakeBoard;
using testing::FakeGame;

TEST(FrameLoop, TheFirstFrameMeasuresFromSetUpCappedAtFiftyMilliseconds) {
  struct Case {
    Millis bootTakes;
    double firstStep;
  };
  const Case cases[] = {{0, 0}, {30, 0.03}, {50, 0.05}, {400, 0.05}};
  for (const Case& c : cases) {
    FakeGame fake;
    fake.setUpShell = [&fake, &c](testing::FakeShell& shell) {
      shell.onBuildMapHud = [&fake, &c] { fake.game->clock().advance(c.bootTakes); };
    };
    fake.start();
    ASSERT_EQ(fake.shell->mapSteps.size(), 1u);
    EXPECT_DOUBLE_EQ(fake.shell->mapSteps[0], c.firstStep) << c.bootTakes;
  }
}

TEST(FrameLoop, PlayModeHandsFramesToTheBoardWithStepsCappedAfterAStall) {
  FakeGame fake;
  fake.start();
  fake.game->advance(2000);  // the splash is gone: nothing else asks for frames
  FakeBoard board;
  BootContext& context = fake.boot().context();
  const std::size_t mapFrames = fake.shell->mapSteps.size();
  context.state.mode = Mode::play;
  context.state.board = &board;
  context.control.requestFrame();
  fake.game->advance(100);  // the board animates: a frame every 16 ms
  ASSERT_GE(board.steps.size(), 5u);
  for (std::size_t i = 1; i < board.steps.size(); ++i)
    EXPECT_DOUBLE_EQ(board.steps[i], 0.016);

  // The machine stalls for 2 s in the middle of the animation: the next frame's step is capped.
  const std::size_t beforeStall = board.steps.size();
  fake.game->clock().advance(2000);
  fake.game->advance(0);
  ASSERT_EQ(board.steps.size(), beforeStall + 1);
  EXPECT_DOUBLE_EQ(board.steps.back(), 0.05);
  fake.game->advance(16);
  EXPECT_DOUBLE_EQ(board.steps.back(), 0.016) << "and then the frames go on at their pace";

  board.animating = false;
  fake.game->advance(16);
  const std::size_t still = board.steps.size();
  fake.game->advance(2000);  // nothing moves: no frames at all
  EXPECT_EQ(board.steps.size(), still);
  EXPECT_EQ(fake.shell->mapSteps.size(), mapFrames) << "the map gets no frames during play";
}

// The loop sleeps while nothing moves. The first frame after that starts whatever begins now
// (a pour, a shake, a card sliding in) from rest: one frame's step, however long the sleep,
// so an animation of 750 ms takes its 750 ms and does not jump at its start.
TEST(FrameLoop, TheFirstFrameAfterTheLoopSleptTakesOneFramesStep) {
  struct Case {
    Millis slept;
    bool layerMoved;  // a layer's motion, rather than the board, wanted the last frames
  };
  for (const Case c : {Case{20, false}, Case{2000, false}, Case{60'000, false}, Case{2000, true}}) {
    FakeGame fake;
    fake.start();
    fake.game->advance(2000);
    testing::FakeLayer card(fake.log, "card", stacking::kCardsShown, {});
    BootContext& context = fake.boot().context();
    context.layers.add(card);
    FakeBoard board;
    context.state.mode = Mode::play;
    context.state.board = &board;
    board.animating = !c.layerMoved;
    card.animating = c.layerMoved;
    context.control.requestFrame();
    fake.game->advance(200);
    // Everything comes to rest, and the frame after that shows it at rest.
    board.animating = card.animating = false;
    context.control.requestFrame();
    fake.game->advance(16);
    ASSERT_EQ(fake.boot().nextWake(), std::nullopt);
    fake.game->advance(c.slept);

    // A 750 ms animation starts now: it gets frames until it has run its length.
    board.steps.clear();
    board.animating = true;
    const Millis start = fake.game->clock().now();
    context.control.requestFrame();
    double ran = 0;
    while (ran < 0.75) {
      fake.game->advance(1);
      ran = std::accumulate(board.steps.begin(), board.steps.end(), 0.0);
    }
    ASSERT_FALSE(board.steps.empty());
    EXPECT_DOUBLE_EQ(board.steps.front(), 0.016)
        << "after " << c.slept << " ms asleep" << (c.layerMoved ? ", a layer moved" : "");
    // The frame that completes it shows the animation's end, one frame early at most.
    EXPECT_GE(fake.game->clock().now() - start, 750 - 16)
        << "after " << c.slept << " ms asleep" << (c.layerMoved ? ", a layer moved" : "");
    context.layers.remove(card);
  }
}

TEST(FrameLoop, AHiddenWindowGetsNoFramesButItsTimersRun) {
  FakeGame fake;
  fake.start();
  FakeBoard board;
  BootContext& context = fake.boot().context();
  context.state.mode = Mode::play;
  context.state.board = &board;
  context.control.requestFrame();
  fake.game->advance(100);  // the board animates
  fake.game->input(Visibility{false});
  const std::size_t hidden = board.steps.size();
  fake.game->advance(3000);
  EXPECT_EQ(board.steps.size(), hidden);
  EXPECT_TRUE(fake.boot().splash().gone()) << "the splash timers ran meanwhile";
  EXPECT_EQ(fake.boot().nextWake(), std::nullopt) << "and the loop may sleep";
  fake.game->input(Visibility{true});
  ASSERT_EQ(board.steps.size(), hidden + 1);
  EXPECT_DOUBLE_EQ(board.steps.back(), 0.05) << "the stall is capped";
}

TEST(FrameLoop, ResizeCapsTheRatioRoundsTheSurfaceAndTellsTheShell) {
  struct Case {
    ScreenSize screen;
    double ratio;
    int pixelWidth, pixelHeight;
  };
  const Case cases[] = {{{1100, 800, 1}, 1, 1100, 800},
                        {{1100, 800, 2}, 2, 2200, 1600},
                        {{800, 600, 3}, 2, 1600, 1200},
                        {{1101, 801, 1.5}, 1.5, 1652, 1202},
                        {{360, 520, 0}, 1, 360, 520}};
  for (const Case& c : cases) {
    FakeGame fake;
    fake.start();
    ASSERT_EQ(fake.shell->sizes.size(), 1u) << "the shell is sized once at start";
    EXPECT_EQ(fake.shell->sizes[0], (std::pair{1100.0, 800.0}));
    fake.game->resize(c.screen);
    const FrameState& state = fake.boot().state();
    EXPECT_EQ(state.width, c.screen.width);
    EXPECT_EQ(state.height, c.screen.height);
    EXPECT_DOUBLE_EQ(state.ratio, c.ratio);
    const gfx::Canvas frame = fake.game->render();
    EXPECT_EQ(frame.pixelWidth(), c.pixelWidth);
    EXPECT_EQ(frame.pixelHeight(), c.pixelHeight);
    ASSERT_EQ(fake.shell->sizes.size(), 2u);
    EXPECT_EQ(fake.shell->sizes[1], (std::pair{c.screen.width, c.screen.height}));
  }
}

TEST(FrameLoop, DrawsNothingOnceNothingChanges) {
  FakeGame fake;
  fake.start();
  fake.game->advance(1200);
  const int beforeFade = fake.game->framesRun();
  fake.game->advance(600);  // the fade animates
  const int fadeFrames = fake.game->framesRun() - beforeFade;
  EXPECT_GE(fadeFrames, 20);
  EXPECT_LE(fadeFrames, 40);
  fake.game->advance(200);  // the daily check's time passes too
  const int settled = fake.game->framesRun();
  fake.game->advance(60'000);
  EXPECT_EQ(fake.game->framesRun(), settled);
  EXPECT_EQ(fake.boot().nextWake(), std::nullopt) << "the loop may sleep until input comes";
  EXPECT_FALSE(fake.boot().frameDue());

  fake.shell->mapAnimating = true;  // the map flings: frames again, then it stops
  fake.boot().context().control.requestFrame();
  fake.game->advance(160);
  EXPECT_GE(fake.game->framesRun() - settled, 9);
  fake.shell->mapAnimating = false;
  fake.game->advance(16);
  const int stopped = fake.game->framesRun();
  fake.game->advance(1000);
  EXPECT_EQ(fake.game->framesRun(), stopped);
}

TEST(FrameLoop, LayersAreDrawnBottomFirstOverTheSurface) {
  FakeGame fake;
  fake.start();
  fake.game->advance(2000);
  testing::FakeLayer toast(fake.log, "toast", stacking::kToasts, {});
  testing::FakeLayer cards(fake.log, "cards", stacking::kCards, {});
  fake.boot().context().layers.add(toast);
  fake.boot().context().layers.add(cards);
  fake.log.clear();
  static_cast<void>(fake.game->render());
  EXPECT_EQ(fake.log, (testing::Log{"draw hud", "draw cards", "draw toast"}));
  cards.order_ = stacking::kCardsShown;
  toast.shown = false;
  fake.log.clear();
  static_cast<void>(fake.game->render());
  EXPECT_EQ(fake.log, (testing::Log{"draw hud", "draw cards"}));
  fake.boot().context().layers.remove(toast);
  fake.boot().context().layers.remove(cards);
}

// A frame advances everything first (the map, then every layer), then paints: the surface in
// the frame, the layers as the frame is laid onto the window.
TEST(FrameLoop, AFrameAdvancesEverythingBeforeItPaints) {
  FakeGame fake;
  fake.start();
  fake.game->advance(2000);
  testing::Log steps;
  testing::FakeLayer toast(fake.log, "toast", stacking::kToasts, {});
  toast.frameLog = &steps;
  fake.boot().context().layers.add(toast);
  fake.shell->frameLog = &steps;
  fake.boot().context().control.requestFrame();
  fake.game->advance(0);
  EXPECT_EQ(steps, (testing::Log{"advance map", "tick toast", "paint map", "draw toast"}));
  fake.boot().context().layers.remove(toast);
}

// A woken frame repaints only what changed; one asked for repaints everything.
TEST(FrameLoop, TheSurfaceIsPaintedOnlyWhenItsPictureChanged) {
  FakeGame fake;
  fake.start();
  fake.game->advance(2000);
  fake.shell->mapChanged = false;  // the map's rule: nothing to redraw yet
  const int paints = fake.shell->mapPaints;
  const std::size_t advances = fake.shell->mapSteps.size();
  fake.boot().context().control.wakeFrame();
  fake.game->advance(0);
  EXPECT_EQ(fake.shell->mapSteps.size(), advances + 1);
  EXPECT_EQ(fake.shell->mapPaints, paints);
  fake.shell->mapChanged = true;
  fake.boot().context().control.wakeFrame();
  fake.game->advance(16);
  EXPECT_EQ(fake.shell->mapPaints, paints + 1);
  fake.shell->mapChanged = false;
  fake.boot().context().control.requestFrame();
  fake.game->advance(16);
  EXPECT_EQ(fake.shell->mapPaints, paints + 2);
}

// The opaque splash hides the map: until it starts fading, frames advance the map but paint
// nothing beneath the splash; the first frame it no longer covers paints the map, and so does
// every frame of the fade (the map shows through it); once the splash is gone and nothing
// changes, nothing is painted.
TEST(FrameLoop, NothingIsPaintedBeneathTheSplashWhileItCovers) {
  FakeGame fake;
  fake.start();  // the first frame ran
  EXPECT_TRUE(fake.boot().splash().coversWindow());
  EXPECT_EQ(fake.shell->mapSteps.size(), 1u) << "the map still advances";
  EXPECT_EQ(fake.shell->mapPaints, 0);
  fake.shell->mapChanged = false;  // the map has nothing new to paint after that
  fake.boot().context().control.requestFrame();
  fake.game->advance(500);
  EXPECT_EQ(fake.shell->mapPaints, 0);
  fake.game->advance(700);  // 1200 ms: the splash starts fading
  EXPECT_FALSE(fake.boot().splash().coversWindow());
  EXPECT_EQ(fake.shell->mapPaints, 1) << "the first frame the splash no longer covers";
  fake.game->advance(600);  // the fade's frames, and the splash is gone
  const int settled = fake.shell->mapPaints;
  EXPECT_GT(settled, 1);
  fake.game->advance(600);
  EXPECT_EQ(fake.shell->mapPaints, settled) << "nothing changed since";
}

// A headless render paints the map or the board as it stands: no frame, no step of time.
TEST(FrameLoop, ARenderPaintsWithoutMovingTime) {
  FakeGame fake;
  fake.start();
  fake.game->advance(2000);
  FakeBoard board;
  for (const Mode mode : {Mode::map, Mode::play}) {
    SCOPED_TRACE(modeName(mode));
    BootContext& context = fake.boot().context();
    context.state.mode = mode;
    context.state.board = mode == Mode::play ? &board : nullptr;
    context.control.requestFrame();  // wanted, but a render does not run it
    const Millis now = fake.game->clock().now();
    const int frames = fake.game->framesRun();
    const std::size_t mapAdvances = fake.shell->mapSteps.size();
    const int mapPaints = fake.shell->mapPaints;
    static_cast<void>(fake.game->render());
    static_cast<void>(fake.game->render());
    EXPECT_EQ(fake.game->clock().now(), now);
    EXPECT_EQ(fake.game->framesRun(), frames);
    EXPECT_EQ(fake.shell->mapSteps.size(), mapAdvances);
    EXPECT_TRUE(board.steps.empty());
    EXPECT_EQ(fake.shell->mapPaints - mapPaints, mode == Mode::map ? 2 : 0);
    EXPECT_EQ(board.paints, mode == Mode::play ? 2 : 0);
  }
}

}  // namespace
}  // namespace pellora::app
