// The main loop of the real window: events, then due timers, then a frame when one is
// wanted, then present. Between them it sleeps until the next timer or animation frame, so
// a still screen costs no work at all.
#pragma once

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
};

// Starts the boot and runs until the window is closed; returns the exit status (0).
int runWindowLoop(SdlWindow& window, Boot& boot, const Clock& clock, LoopOptions options = {});

// Composes the boot's current frame into the window's pixels and shows it.
void presentFrame(SdlWindow& window, Boot& boot);

}  // namespace pellora::app
