// SdlWindow: the game's one desktop window. It turns the window system's events into
// InputEvents, keeps the window at its minimum size, and hands out the window's own pixels
// to draw a frame into, which present() then puts on screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

struct SDL_Window;
union SDL_Event;

namespace pellora {

// Straight (not premultiplied) ARGB pixels, 0xAARRGGBB.
struct IconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

struct WindowSpec {
  std::string title;
  int width = 0, height = 0;        // inner size, logical pixels
  int minWidth = 0, minHeight = 0;  // kept by the window itself, also on resize
  std::uint32_t background = 0;     // 0xRRGGBB, shown before the first frame
  bool resizable = true;
  IconImage icon;  // set before the window shows; empty: none (setIcon can set it later)
  // Device pixels per logical pixel where the window system does not scale by itself; 0:
  // the desktop's (see platform/display/desktop_scale.h).
  double scale = 0;
};

// 32-bit pixels, one byte each of blue, green, red, unused (little-endian XRGB).
struct FrameBuffer {
  std::uint8_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
};

class SdlWindow {
 public:
  struct Opened;
  // Starts the video system and opens the window centred on the screen. Fails with a reason
  // when there is no display; a headless driver counts only when SDL_VIDEODRIVER names it.
  [[nodiscard]] static Opened open(const WindowSpec& windowSpec);

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Waits up to `timeoutMs` (negative: without end) for events, then returns all that are
  // pending, translated; may be empty.
  std::vector<InputEvent> waitEvents(int timeoutMs);

  [[nodiscard]] int width() const;  // inner size, logical pixels
  [[nodiscard]] int height() const;
  // Device pixels per logical pixel: the system's own, times the desktop's scale where the
  // window system leaves scaling to the program (X11); 1 when neither says anything.
  [[nodiscard]] double pixelRatio() const;

  // The window's pixels for the next frame; empty when the window has none right now or
  // keeps them in another format (then draw elsewhere and use presentPixels).
  [[nodiscard]] FrameBuffer frameBuffer();
  // The window's size in device pixels.
  [[nodiscard]] std::array<int, 2> pixelSize() const;
  // Converts XRGB pixels of the window's pixel size into the window and shows them.
  void presentPixels(const FrameBuffer& pixels);
  // Shows the frame buffer's pixels.
  void present();
  // Shows only these boxes of the frame buffer (device pixels, clipped to the window).
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
  };
  void present(const std::vector<PixelBox>& boxes);
  // Converts only these boxes of XRGB pixels of the window's pixel size into the window and
  // shows them (all of them when the sizes differ).
  void presentPixels(const FrameBuffer& pixels, const std::vector<PixelBox>& boxes);

  // Shows `icon` as the window's icon, except where the program's own icon resource is shown
  // (Windows).
  void setIcon(const IconImage& icon);
  [[nodiscard]] SDL_Window* handle() const { return window_; }

 private:
  SdlWindow(SDL_Window* window, const WindowSpec& windowSpec, double scale)
      : window_(window), spec_(windowSpec), scale_(scale) {}
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  void onWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out);
  void fillBackground();
  // Takes the scale of the monitor the window is now on, where the system tells it.
  void followScale();
  [[nodiscard]] int scaled(int size) const;
  [[nodiscard]] double logical(double device) const { return device / scale_; }

  SDL_Window* window_;
  WindowSpec spec_;
  double scale_ = 1.0;  // applied by the game itself: the window system's sizes are device pixels
  bool visible_ = true;
  int buttonsHeld_ = 0;
  bool iconFromProgram_ = false;  // the program's own icon resource is shown: setIcon does nothing
};

struct SdlWindow::Opened {
  std::unique_ptr<SdlWindow> window;  // null on failure
  std::string error;                  // why not, when it failed
};

}  // namespace pellora
