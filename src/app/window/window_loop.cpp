#include "app/window/window_loop.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace pellora::app {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// How long the loop may sleep: until the next wake, or without end when there is none.
int sleepMs(const Boot& boot, const Clock& clock) {
  const std::optional<Millis> wake = boot.nextWake();
  if (!wake) return -1;
  return static_cast<int>(std::clamp<Millis>(*wake - clock.now(), 0, INT_MAX));
}

void composeOnto(cairo_surface_t* surface, Boot& boot) {
  {
    gfx::Canvas canvas(surface);
    boot.compose(canvas);
  }
  cairo_surface_flush(surface);
}

}  // namespace

void presentFrame(SdlWindow& window, Boot& boot) {
  const FrameBuffer pixels = window.frameBuffer();
  if (pixels.data != nullptr) {
    // Cairo draws straight into the window's own pixels: no copy, no texture upload.
    SurfacePtr surface(cairo_image_surface_create_for_data(
        pixels.data, CAIRO_FORMAT_RGB24, pixels.width, pixels.height, pixels.stride));
    composeOnto(surface.get(), boot);
    window.present();
    return;
  }
  // The window keeps another pixel format: compose apart, then convert.
  const auto [width, height] = window.pixelSize();
  SurfacePtr own(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height)));
  composeOnto(own.get(), boot);
  window.presentPixels(
      {cairo_image_surface_get_data(own.get()), cairo_image_surface_get_width(own.get()),
       cairo_image_surface_get_height(own.get()), cairo_image_surface_get_stride(own.get())});
}

void WindowPresenter::present(SdlWindow& window, Boot& boot) {
  const FrameBuffer pixels = window.frameBuffer();
  const bool same = pixels.data != nullptr && pixels.data == pixels_ && pixels.width == width_ &&
                    pixels.height == height_;
  const std::optional<std::vector<gfx::Rect>>& damage = boot.damage();
  if (!same || !damage) {
    presentFrame(window, boot);
    pixels_ = pixels.data;
    width_ = pixels.width;
    height_ = pixels.height;
    lastPixels_ = static_cast<long long>(window.pixelSize()[0]) * window.pixelSize()[1];
    return;
  }
  lastPixels_ = 0;
  if (damage->empty()) return;  // nothing on screen changed
  SurfacePtr surface(cairo_image_surface_create_for_data(
      pixels.data, CAIRO_FORMAT_RGB24, pixels.width, pixels.height, pixels.stride));
  std::vector<PixelBox> painted;
  {
    gfx::Canvas canvas(surface.get());
    painted = boot.composeOnly(canvas, *damage);
  }
  cairo_surface_flush(surface.get());
  std::vector<SdlWindow::PixelBox> boxes;
  boxes.reserve(painted.size());
  for (const PixelBox& b : painted) {
    boxes.push_back({b.x, b.y, b.width, b.height});
    lastPixels_ += static_cast<long long>(b.width) * b.height;
  }
  window.present(boxes);
}

int runWindowLoop(SdlWindow& window, Boot& boot, const Clock& clock, LoopOptions options) {
  boot.start();
  bool picturesLeft = true;
  int run = boot.runCount();
  WindowPresenter presenter;
  for (;;) {
    boot.runTimers();
    if (boot.runCount() != run) {  // reloaded: a new list of pictures to load
      run = boot.runCount();
      picturesLeft = true;
    }
    if (boot.frameDue()) {
      boot.frame();
      presenter.present(window, boot);
      // Measuring start-up: leave at once, without the clean-up of a normal exit.
      if (options.exitAfterFirstFrame) std::_Exit(0);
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
