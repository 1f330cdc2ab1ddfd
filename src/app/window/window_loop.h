// The main loop of the real window: events, then due timers, then a frame when one is
// wanted, then present. Between them it sleeps until the next timer or animation frame, so
// a still screen costs no work at all.
#pragma once

#include <functional>
#include <memory>

#include "app/boot/boot.h"
#include "app/splash/splash_layer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/time/clock.h"

namespace pellora::app {

// The window as the boot's resize handler reads it.
class WindowViewport final : public Viewport {
 public:
  explicit WindowViewport(const SdlWindow& window) : window_(window) {}
  [[nodiscard]] double width() const override { return window_.width(); }
  [[nodiscard]] double height() const override { return window_.height(); }
  [[nodiscard]] double pixelRatio() const override { return window_.pixelRatio(); }

 private:
  const SdlWindow& window_;
};

struct LoopOptions {
  // Runs once per pass before the timers: completions of work done off the interface
  // thread (the shell's services).
  std::function<void()> deliver = {};
};

// Starts the boot and runs until the window is closed; returns the exit status (0).
int runWindowLoop(SdlWindow& window, Boot& boot, const Clock& clock, LoopOptions options = {});

// Shows the splash alone as the window's first frame (see paintSplashAlone).
void presentSplash(SdlWindow& window, const Viewport& viewport, SplashLayer& splash);

// Composes the boot's current frame into the window's pixels and shows it.
void presentFrame(SdlWindow& window, Boot& boot);

// Presents frame after frame into one window, painting and showing only what the frame
// changed. Where the window keeps its pixels as Cairo draws them, the frame is drawn straight
// into them; otherwise into a copy of the window's size kept from frame to frame, of which only
// the changed boxes are converted into the window. A new buffer (a resize) is painted whole.
class WindowPresenter {
 public:
  void present(SdlWindow& window, Boot& boot);
  // Device pixels shown by the last present; none when nothing changed.
  [[nodiscard]] long long lastPixels() const { return lastPixels_; }

 private:
  const void* pixels_ = nullptr;  // the window's pixels as last presented, to see a new buffer
  int width_ = 0, height_ = 0;
  std::unique_ptr<gfx::Canvas> own_;  // the frame, where the window keeps another format
  long long lastPixels_ = 0;
};

}  // namespace pellora::app
