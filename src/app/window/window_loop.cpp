#include "app/window/window_loop.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "gfx/pixels.h"

namespace pellora::app {

namespace {

// How long the loop may sleep: until the next wake, or without end when there is none.
int sleepMs(const Boot& boot, const Clock& clock) {
  const std::optional<Millis> wake = boot.nextWake();
  if (!wake) return -1;
  return static_cast<int>(std::clamp<Millis>(*wake - clock.now(), 0, INT_MAX));
}

// Paints the whole window with `paint(canvas)` and shows it: straight into the window's own
// pixels (no copy, no texture upload), or where it keeps another pixel format, apart and then
// converted.
template <typename Paint>
void paintWhole(SdlWindow& window, Paint paint) {
  const FrameBuffer pixels = window.frameBuffer();
  if (pixels.data != nullptr) {
    {
      gfx::Canvas canvas =
          gfx::canvasOverPixels(pixels.data, pixels.width, pixels.height, pixels.stride);
      paint(canvas);
      static_cast<void>(gfx::finishedPixels(canvas));
    }
    window.present();
    return;
  }
  const auto [width, height] = window.pixelSize();
  gfx::Canvas own = gfx::opaqueCanvas(width, height);
  paint(own);
  const gfx::PixelRows rows = gfx::finishedPixels(own);
  window.presentPixels({rows.data, rows.width, rows.height, rows.stride});
}

}  // namespace

void presentSplash(SdlWindow& window, const Viewport& viewport, SplashLayer& splash) {
  const gfx::Size size{viewport.width(), viewport.height()};
  const double ratio = viewport.pixelRatio();
  paintWhole(window, [&](gfx::Canvas& canvas) { paintSplashAlone(canvas, splash, size, ratio); });
}

void presentFrame(SdlWindow& window, Boot& boot) {
  paintWhole(window, [&boot](gfx::Canvas& canvas) { boot.compose(canvas); });
}

void WindowPresenter::present(SdlWindow& window, Boot& boot) {
  const FrameBuffer pixels = window.frameBuffer();
  std::vector<PixelBox> painted;
  bool whole = false;
  FrameBuffer converted;  // the own copy's pixels, when the window keeps another format
  if (pixels.data != nullptr) {
    own_.reset();
    whole = pixels.data != pixels_ || pixels.width != width_ || pixels.height != height_;
    pixels_ = pixels.data;
    width_ = pixels.width;
    height_ = pixels.height;
    gfx::Canvas canvas =
        gfx::canvasOverPixels(pixels.data, pixels.width, pixels.height, pixels.stride);
    painted = boot.composeFrame(canvas, whole);
    static_cast<void>(gfx::finishedPixels(canvas));
  } else {
    pixels_ = nullptr;
    const auto [width, height] = window.pixelSize();
    whole = !own_ || own_->pixelWidth() != width || own_->pixelHeight() != height;
    if (whole) own_ = std::make_unique<gfx::Canvas>(gfx::opaqueCanvas(width, height));
    painted = boot.composeFrame(*own_, whole);
    const gfx::PixelRows rows = gfx::finishedPixels(*own_);
    converted = {rows.data, rows.width, rows.height, rows.stride};
  }
  lastPixels_ = 0;
  std::vector<SdlWindow::PixelBox> boxes;
  boxes.reserve(painted.size());
  for (const PixelBox& b : painted) {
    boxes.push_back({b.x, b.y, b.width, b.height});
    lastPixels_ += static_cast<long long>(b.width) * b.height;
  }
  if (boxes.empty()) return;  // nothing on screen changed: nothing is shown
  if (converted.data != nullptr) {
    window.presentPixels(converted, boxes);
  } else if (whole) {
    window.present();
  } else {
    window.present(boxes);
  }
}

int runWindowLoop(SdlWindow& window, Boot& boot, const Clock& clock, LoopOptions options) {
  // For comparing costs: every frame repaints and shows the whole window.
  const char* full = std::getenv("PELLORA_FULL_REPAINT");
  boot.setFullRepaint(full != nullptr && std::string_view(full) == "1");
  // For measuring the frame rate: the moment of every frame shown, in microseconds of the
  // steady clock, one per line.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog(nullptr, std::fclose);
  if (const char* path = std::getenv("PELLORA_FRAME_LOG"); path != nullptr && *path != '\0')
    frameLog.reset(std::fopen(path, "w"));
  boot.start();
  bool picturesLeft = true;
  int run = boot.runCount();
  WindowPresenter presenter;
  for (;;) {
    if (options.deliver) options.deliver();
    boot.runTimers();
    if (boot.runCount() != run) {  // reloaded: a new list of pictures to load
      run = boot.runCount();
      picturesLeft = true;
    }
    if (boot.frameDue()) {
      boot.frame();
      presenter.present(window, boot);
      boot.shown();
      if (frameLog && presenter.lastPixels() > 0) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(frameLog.get(), "%lld\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        std::fflush(frameLog.get());
      }
    }
    int timeout = sleepMs(boot, clock);
    // Idle time decodes the pictures the game asked for, one per pass so input stays quick.
    if (picturesLeft && timeout != 0) {
      picturesLeft = boot.loadOnePicture();
      timeout = picturesLeft ? 0 : sleepMs(boot, clock);
    }
    for (const InputEvent& event : window.waitEvents(timeout)) {
      if (std::holds_alternative<CloseRequested>(event)) return 0;
      boot.handle(event);
    }
  }
}

}  // namespace pellora::app
