#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/display/desktop_scale.h"
#include "platform/native/native_window.h"
#include "platform/sdl/key_names.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace pellora {

namespace {

// Video drivers that open no visible window. SDL falls back to them silently when there is
// no display, which for the game means it could not start.
bool headlessDriver(std::string_view name) {
  return name == "offscreen" || name == "dummy";
}

bool askedForDriver(std::string_view name) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked != nullptr && SDL_strcasecmp(asked, std::string(name).c_str()) == 0;
}

std::string sdlError(std::string_view what) {
  std::string error = SDL_GetError();
  return error.empty() ? std::string(what) : std::string(what) + ": " + error;
}

// The X server paints this colour itself whenever the window is mapped or uncovered, so no
// other colour shows before the first frame arrives. Whether the window system took it.
bool setSystemBackground([[maybe_unused]] SDL_Window* window, [[maybe_unused]] std::uint32_t rgb) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XSetWindowBackground(info.info.x11.display, info.info.x11.window, rgb);
    XClearWindow(info.info.x11.display, info.info.x11.window);
    return true;
  }
#endif
  return false;
}

// The system's handle of the window (an HWND on Windows); null elsewhere.
void* nativeHandle([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WINDOWS) {
    return info.info.win.window;
  }
#endif
  return nullptr;
}

#if !defined(_WIN32)
// The desktop's scale as the X server and the environment tell it.
class DesktopScaleSources final : public EnvironmentScaleSources {
 public:
  explicit DesktopScaleSources(SDL_Window* window) : window_(window) {}
  [[nodiscard]] std::optional<std::string> xResources() const override {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      if (const char* text = XResourceManagerString(info.info.x11.display)) return text;
    }
#endif
    return std::nullopt;
  }

 private:
  [[maybe_unused]] SDL_Window* window_;
};
#endif

// The scale the game applies itself: none where the window system already gives the window
// more device pixels than logical ones (Wayland); on Windows the DPI of the window's monitor.
double ownScale([[maybe_unused]] SDL_Window* window, const WindowSpec& windowSpec) {
  if (windowSpec.scale > 0) return windowSpec.scale;
#if defined(_WIN32)
  return windowDpiScale(nativeHandle(window)).value_or(1.0);
#else
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (pw != w) return 1.0;
  const DesktopScale desktop = desktopScale(DesktopScaleSources(window));
  static bool told = false;
  if (!desktop.problem.empty() && !told) {
    told = true;
    SDL_Log("pellora: %s", desktop.problem.c_str());
  }
  return desktop.scale;
#endif
}

int buttonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_MIDDLE:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    default:
      return sdlButton;
  }
}

}  // namespace

SdlWindow::Opened SdlWindow::open(const WindowSpec& windowSpec) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's pixels go straight to the window system. Left to itself SDL would put an
  // OpenGL renderer behind the window surface, which on a software GL costs start-up time,
  // tens of megabytes and a copy per frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On Windows the window is sized and drawn in device pixels at its monitor's DPI, and the
  // game scales itself as it does on X11, following the window to a monitor of another scale.
  // SDL's own DPI scaling is left off: with it SDL 2.26 sizes the window's pixels in logical
  // points, and a frame would fill only part of a scaled window.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {nullptr, sdlError("no video system")};
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (headlessDriver(driver) && !askedForDriver(driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {nullptr, "no display available"};
  }
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI |
                       (windowSpec.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* window =
      SDL_CreateWindow(windowSpec.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       windowSpec.width, windowSpec.height, flags);
  if (window == nullptr) {
    std::string error = sdlError("the window could not be made");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {nullptr, error};
  }
  std::unique_ptr<SdlWindow> self(new SdlWindow(window, windowSpec, ownScale(window, windowSpec)));
  if (self->scale_ != 1.0) {  // still hidden: resized and centred again before it shows
    SDL_SetWindowSize(window, self->scaled(windowSpec.width), self->scaled(windowSpec.height));
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_SetWindowMinimumSize(window, self->scaled(windowSpec.minWidth),
                           self->scaled(windowSpec.minHeight));
  const bool serverPaints = setSystemBackground(window, windowSpec.background);
  // Windows shows the program's own icon resource, at the sizes it asks for.
  self->iconFromProgram_ = setProgramIcon(nativeHandle(window));
  self->setIcon(windowSpec.icon);
  SDL_ShowWindow(window);
  // Where the window system paints the colour itself, showing a frame of it would only cost
  // start-up time; elsewhere the window's pixels carry it until the first frame.
  if (!serverPaints) self->fillBackground();
  return {std::move(self), {}};
}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::fillBackground() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const std::uint32_t rgb = spec_.background;
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::followScale() {
#if defined(_WIN32)
  // Moved to a monitor of another DPI, the window keeps its logical size (Windows resizes it)
  // and the game draws at the new scale; the minimum size goes with it.
  if (spec_.scale > 0) return;
  const double scale = windowDpiScale(nativeHandle(window_)).value_or(scale_);
  if (scale == scale_) return;
  scale_ = scale;
  SDL_SetWindowMinimumSize(window_, scaled(spec_.minWidth), scaled(spec_.minHeight));
#endif
}

int SdlWindow::scaled(int size) const {
  return static_cast<int>(std::lround(size * scale_));
}

int SdlWindow::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return static_cast<int>(std::lround(logical(w)));
}

int SdlWindow::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return static_cast<int>(std::lround(logical(h)));
}

double SdlWindow::pixelRatio() const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (w <= 0 || pw <= 0) return scale_;
  return scale_ * pw / w;
}

FrameBuffer SdlWindow::frameBuffer() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 ||
      surface->format->Rmask != 0x00FF0000 || surface->format->Bmask != 0x000000FF) {
    return {};
  }
  return {static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

std::array<int, 2> SdlWindow::pixelSize() const {
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  return {pw, ph};
}

void SdlWindow::present() {
  SDL_UpdateWindowSurface(window_);
}

void SdlWindow::present(const std::vector<PixelBox>& boxes) {
  std::vector<SDL_Rect> rects;
  rects.reserve(boxes.size());
  for (const PixelBox& b : boxes) {
    if (b.width > 0 && b.height > 0) rects.push_back({b.x, b.y, b.width, b.height});
  }
  if (rects.empty()) return;
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlWindow::presentPixels(const FrameBuffer& pixels) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data, pixels.width, pixels.height, 32, pixels.stride, SDL_PIXELFORMAT_RGB888);
  if (target != nullptr && source != nullptr) {
    SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window_);
  }
  if (source != nullptr) SDL_FreeSurface(source);
}

void SdlWindow::presentPixels(const FrameBuffer& pixels, const std::vector<PixelBox>& boxes) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr || target->w != pixels.width || target->h != pixels.height) {
    presentPixels(pixels);
    return;
  }
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data, pixels.width, pixels.height, 32, pixels.stride, SDL_PIXELFORMAT_RGB888);
  if (source == nullptr) return;
  for (const PixelBox& b : boxes) {
    SDL_Rect from{b.x, b.y, b.width, b.height};
    SDL_Rect to = from;
    SDL_BlitSurface(source, &from, target, &to);
  }
  SDL_FreeSurface(source);
  present(boxes);
}

void SdlWindow::setIcon(const IconImage& icon) {
  if (iconFromProgram_) return;
  if (icon.width <= 0 || icon.height <= 0 ||
      icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height) {
    return;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels.data()), icon.width,
                                         icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

std::vector<InputEvent> SdlWindow::waitEvents(int timeoutMs) {
  std::vector<InputEvent> out;
  SDL_Event event;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  if (got == 0) return out;
  translate(event, out);
  // The rest of what that wait read from the window system, without asking it again: every
  // ask costs system calls, and a moving pointer wakes the loop for each of its events.
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    translate(event, out);
  return out;
}

void SdlWindow::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_QUIT:
      out.emplace_back(CloseRequested{});
      break;
    case SDL_WINDOWEVENT:
      onWindowEvent(event, out);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Capture so that moves and the release outside the window still reach the game.
      if (buttonsHeld_++ == 0) SDL_CaptureMouse(SDL_TRUE);
      out.emplace_back(PointerDown{logical(event.button.x), logical(event.button.y),
                                   buttonIndex(event.button.button)});
      break;
    case SDL_MOUSEBUTTONUP:
      buttonsHeld_ = std::max(0, buttonsHeld_ - 1);
      if (buttonsHeld_ == 0) SDL_CaptureMouse(SDL_FALSE);
      out.emplace_back(PointerUp{logical(event.button.x), logical(event.button.y),
                                 buttonIndex(event.button.button)});
      break;
    case SDL_MOUSEMOTION:
      out.emplace_back(PointerMove{logical(event.motion.x), logical(event.motion.y),
                                   (event.motion.state & SDL_BUTTON_LMASK) != 0});
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // SDL counts towards the player as negative; the game scrolls content down for it.
      const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.0 : -1.0;
      out.emplace_back(Wheel{logical(x), logical(y), -sign * event.wheel.preciseX * 100.0,
                             sign * event.wheel.preciseY * 100.0});
      break;
    }
    case SDL_KEYDOWN:
      out.emplace_back(KeyDown{keyName(event.key.keysym.sym), event.key.repeat != 0,
                               (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0,
                               (event.key.keysym.mod & KMOD_SHIFT) != 0});
      break;
    case SDL_KEYUP:
      out.emplace_back(KeyUp{keyName(event.key.keysym.sym)});
      break;
    case SDL_TEXTINPUT:
      out.emplace_back(TextInput{event.text.text});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::start
                               : event.type == SDL_FINGERUP ? TouchPhase::end
                                                            : TouchPhase::move;
      out.emplace_back(Touch{phase, static_cast<std::int64_t>(event.tfinger.fingerId),
                             event.tfinger.x * width(), event.tfinger.y * height()});
      break;
    }
    default:
      break;
  }
}

void SdlWindow::onWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
  auto visibility = [&](bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    out.emplace_back(Visibility{visible});
  };
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      followScale();
      const int w = event.window.data1, h = event.window.data2;
      // The window manager may not honour the minimum; hold it here.
      const int minWidth = scaled(spec_.minWidth), minHeight = scaled(spec_.minHeight);
      if (w < minWidth || h < minHeight) {
        SDL_SetWindowSize(window_, std::max(w, minWidth), std::max(h, minHeight));
      }
      out.emplace_back(Resized{width(), height()});
      break;
    }
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      followScale();
      out.emplace_back(Resized{width(), height()});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out.emplace_back(Exposed{});
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      visibility(false);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      visibility(true);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.emplace_back(CloseRequested{});
      break;
    default:
      break;
  }
}

}  // namespace pellora
