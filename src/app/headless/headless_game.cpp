/*
 * Drives the boot on a clock that stands still between calls. Starting, advancing, resizing, input
 * and picture loading each change the boot or the clock and then end in frameIfDue, which runs at
 * most one frame and paints it into the kept canvas. Rendering goes another way: the boot paints
 * into a separate canvas, and the kept one, the frame count and the clock stay as they are.
 */
#include "app/headless/headless_game.h"

#include "app/frame/frame_math.h"
#include "app/parts/game_parts.h"
#include "gfx/text.h"

namespace pellora::app {

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

HeadlessGame::HeadlessGame(Options options) {
  screen_.size = options.screen;
  if (options.store == nullptr) ownStore_ = std::make_unique<MemoryStore>();
  store_ = options.store != nullptr ? options.store : ownStore_.get();
  const AssetStore assets = options.assets.value_or(embeddedAssets());
  text_ = gfx::TextEngine::create(assets);
  // Set before ownParts runs below, which hands *updates_ on to the parts.
  if (options.updates != nullptr) updates_ = options.updates;
  boot_ = std::make_unique<Boot>(
      BootEnv{*store_, clock_, assets, *text_, screen_, nullptr, std::move(options.splashPictures)},
      options.parts ? std::move(*options.parts)
                    : gameParts(ownParts(options.now, std::move(options.updateStatus))));
  boot_->setFullRepaint(options.fullRepaint);
  // This and the repaint mode go in before start, which may run the first frame at once.
  afterFrame_ = std::move(options.afterFrame);
  if (options.start) start();
}

HeadlessGame::~HeadlessGame() = default;

PartsEnv HeadlessGame::ownParts(std::optional<std::chrono::system_clock::time_point> now,
                                std::function<void(const std::string&)> updateStatus) {
  PartsEnv env{*updates_, opener_};
  env.updateStatus = std::move(updateStatus);
  if (now) {
    const Millis start = clock_.now();
    // With `now` at 08:00:00 and the clock at 0 when built, a clock of 1300 ms gives 08:00:01.300.
    // The function reads the clock through `this`, so it must not outlive this object.
    env.hubClock = [this, at = *now, start] {
      return at + std::chrono::milliseconds(clock_.now() - start);
    };
  }
  return env;
}

void HeadlessGame::start() {
  boot_->start();
  frameIfDue();
}

void HeadlessGame::frameIfDue() {
  if (boot_->frameDue()) {
    // The order matters: the frame settles the state and damage that composeFrame reads, and
    // afterFrame_ comes last so that it sees the new pixels and a count that includes this frame.
    boot_->frame();
    composeFrame();
    boot_->shown();
    ++frames_;
    if (afterFrame_) afterFrame_();
  }
}

void HeadlessGame::composeFrame() {
  const FrameState& state = boot_->state();
  const PixelSize pixels = surfacePixels(state.width, state.height, state.ratio);
  const int width = std::max(1, pixels.width), height = std::max(1, pixels.height);
  // As a window's pixels: kept from frame to frame, new (and wholly painted) on a resize.
  const bool fresh = !frame_ || frame_->pixelWidth() != width || frame_->pixelHeight() != height;
  if (fresh) frame_ = std::make_unique<gfx::Canvas>(gfx::Canvas::image(width, height));
  presented_ = boot_->compose(*frame_, fresh ? gfx::Damage::everything() : boot_->damage());
}

void HeadlessGame::advance(Millis ms) {
  const Millis end = clock_.now() + std::max<Millis>(ms, 0);
  updates_->deliver();
  for (;;) {
    boot_->runTimers();
    frameIfDue();
    const std::optional<Millis> wake = boot_->nextWake();
    // A wake exactly at the end still runs: advance(1300) from 0 takes wakes at 500 and 1300 but
    // stops at one for 1316.
    if (!wake || *wake > end) break;
    // A wake in the past (a frame asked for just now) still moves time on by a step, so a
    // game that always wants frames cannot hold virtual time still.
    clock_.setTo(std::max(*wake, clock_.now() + 1));
  }
  clock_.setTo(end);
  boot_->runTimers();
  frameIfDue();
}

void HeadlessGame::resize(ScreenSize screen) {
  // The event carries whole logical pixels and no ratio, so the viewport must hold the new size
  // before the boot handles it.
  screen_.size = screen;
  boot_->handle(Resized{static_cast<int>(screen.width), static_cast<int>(screen.height)});
  frameIfDue();
}

void HeadlessGame::input(const InputEvent& event) {
  boot_->handle(event);
  frameIfDue();
}

void HeadlessGame::loadPictures() {
  while (boot_->loadOnePicture()) {
  }
  frameIfDue();
}

gfx::Canvas HeadlessGame::render() {
  // The picture as it stands, painted whole: time does not move.
  const FrameState& state = boot_->state();
  const PixelSize pixels = surfacePixels(state.width, state.height, state.ratio);
  gfx::Canvas canvas = gfx::Canvas::image(std::max(1, pixels.width), std::max(1, pixels.height));
  boot_->compose(canvas);
  return canvas;
}

bool HeadlessGame::renderPng(const std::string& file, ScreenSize screen) {
  // The new size stays in force after the picture is written.
  resize(screen);
  return renderPng(file);
}

bool HeadlessGame::renderPng(const std::string& file) {
  return render().writePng(file);
}

}  // namespace pellora::app
