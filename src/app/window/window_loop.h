// The main loop of the real window: events, then due timers, then a frame when one is
// wanted, then present. Between them it sleeps until the next timer or animation frame, so
// a still screen costs no work at all.
#pragma once

#include <functional>

#include "app/boot/boot.h"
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
  bool exitAfterFirstFrame = false;  // for start-up measurements: quit at once after it
  // Runs once per pass before the timers: completions of work done off the interface
  // thread (the shell's services).
  std::function<void()> deliver = {};
};

// Starts the boot and runs until the window is closed; returns the exit status (0).
int runWindowLoop(SdlWindow& window, Boot& boot, const Clock& clock, LoopOptions options = {});

// Composes the boot's current frame into the window's pixels and shows it.
void presentFrame(SdlWindow& window, Boot& boot);

// Presents frame after frame into one window: where the window's pixels still hold the frame
// presented before and the boot can tell what changed, only those boxes are painted and
// shown; otherwise the whole window.
class WindowPresenter {
 public:
  void present(SdlWindow& window, Boot& boot);
  // Device pixels shown by the last present; the whole window when it showed everything.
  [[nodiscard]] long long lastPixels() const { return lastPixels_; }

 private:
  const void* pixels_ = nullptr;  // the window's pixels as last presented, to see a new buffer
  int width_ = 0, height_ = 0;
  long long lastPixels_ = 0;
};

}  // namespace pellora::app
