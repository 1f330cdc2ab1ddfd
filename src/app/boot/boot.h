// Boot: the game's start-up and its one frame loop. start() runs the start-up steps in their
// fixed order; the window's loop (or a headless driver) then feeds it input, runs its due
// timers and asks it for frames. Choosing another look reloads: the whole boot runs again
// from nothing but what was stored.
//
// The steps of start():
//   1 sound engine made; its unlock hooked to the first press, key or touch end
//   2 hub made
//   3 look resolved from the store ("pellora.variant")
//   4 game shell: save record, pictures start loading, button skins, sound switches, resize
//     handler attached, input attached, hub started, resize run once, map centred, map HUD
//     built, first frame requested, daily gift check timed (1900 ms), debug switch read,
//     splash timed (fade 1200 ms, gone 1700 ms; 0 and 50 ms when debugging)
//   5 usage ping run
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/boot_context.h"
#include "app/boot/ports.h"
#include "app/frame/frame_math.h"
#include "app/layers/damage.h"
#include "app/splash/splash_layer.h"
#include "platform/input/input_event.h"
#include "platform/time/clock.h"

namespace pellora::net {
class HttpClient;
}

namespace pellora::app {

inline constexpr Millis kDailyCheckMs = 1900;

// The window as the resize handler reads it.
class Viewport {
 public:
  virtual ~Viewport() = default;
  [[nodiscard]] virtual double width() const = 0;  // inner size, logical pixels
  [[nodiscard]] virtual double height() const = 0;
  [[nodiscard]] virtual double pixelRatio() const = 0;  // the platform's, uncapped
};

// What outlives every run of the boot: one per program.
struct BootEnv {
  KeyValueStore& store;
  const Clock& clock;
  AssetStore assets;
  gfx::TextEngine& text;
  const Viewport& viewport;
  // The network client whose answers the boot hands over before its timers; none: no network.
  net::HttpClient* network = nullptr;
  // The splash's pictures when the program decoded them already (for the window's first
  // frame); none: every run decodes its own from the assets.
  std::optional<SplashPictures> splashPictures = std::nullopt;
};

class Boot final : public BootControl {
 public:
  Boot(BootEnv env, BootParts parts);
  ~Boot() override;
  Boot(const Boot&) = delete;
  Boot& operator=(const Boot&) = delete;

  // Runs the start-up steps; a second call drops the running game and starts again.
  void start();
  [[nodiscard]] bool started() const { return run_ != nullptr; }

  // One event from the window; the sound engine's unlock sees presses first.
  void handle(const InputEvent& event);
  // Hands over the network answers that have come, then runs the timers due by now; then a
  // reload asked for by a handler, if any.
  void runTimers();

  // Whether a frame is wanted now, and when the loop should wake next at the latest
  // (a timer or the next animation frame); none when only input can change anything.
  // A minimised or hidden window gets no frames; timers still run.
  [[nodiscard]] bool frameDue() const;
  [[nodiscard]] std::optional<Millis> nextWake() const;
  // The frame callback: steps time (capped), advances the map or the board and the layers,
  // and gathers where the picture changed (damage). It paints nothing: compose does.
  void frame();
  // What the last frame changed, in logical pixels: everything when the whole window may have
  // changed (something asked for a full frame, a layer was shown or hidden, a resize), else
  // the boxes the map or the board and the layers told, which may be none at all.
  [[nodiscard]] const gfx::Damage& damage() const;
  // Lays the frame onto `target` (any pixel size: it is scaled to the window), e.g. the
  // window's own pixels, inside `damage` only: the map or the board, then the layers, each
  // under a clip of the damage; what lies outside is left as it was on `target`, which must
  // then hold the previous frame. Returns the device pixels painted (none for no damage).
  std::vector<PixelBox> compose(gfx::Canvas& target, const gfx::Damage& damage);
  // Lays the last frame onto `target`, which holds the frame before it (a window's own
  // pixels), painting only what the frame changed; `fresh`: it holds nothing yet and is
  // painted whole. While a layer over a still scene is shown (the falling particles), what lies
  // beneath it is kept as one picture of the target's size, painted again only where it
  // changed; the frame's boxes are put back from it and the layers from the particles up drawn
  // there. Returns the device pixels painted (none when nothing changed).
  std::vector<PixelBox> composeFrame(gfx::Canvas& target, bool fresh);
  // The same over the whole of `target`: a headless render, a fresh window buffer.
  void compose(gfx::Canvas& target) {
    static_cast<void>(compose(target, gfx::Damage::everything()));
  }
  // Every frame damages everything, whatever changed (to compare against damage tracking, or
  // PELLORA_FULL_REPAINT=1 for the window).
  void setFullRepaint(bool full) { fullRepaint_ = full; }
  // The frame just composed is on screen: notes whether anything still wants frames (when
  // nothing does, the loop sleeps and the next frame starts its animations from rest). The
  // frame loops call it after each frame they show; a headless render does not.
  void shown();
  // Decodes one more of the pictures the boot asked for; false when none is left.
  bool loadOnePicture();

  [[nodiscard]] const FrameState& state() const;
  [[nodiscard]] BootContext& context();
  [[nodiscard]] const SplashLayer& splash() const;
  [[nodiscard]] const BoardLook& boardLook() const;
  [[nodiscard]] int runCount() const { return runs_; }

  // BootControl
  void requestFrame() override { frameRequested_ = true; }
  void wakeFrame() override { frameWoken_ = true; }
  void reload() override { reloadPending_ = true; }

 private:
  struct Run;
  void resizeHandler();
  [[nodiscard]] std::optional<Millis> nextFrameAt() const;
  void reloadIfAsked();
  // The page's background and the map or the board, as they stand, onto `target` (scaled).
  void paintSurface(gfx::Canvas& target);

  BootEnv env_;
  BootParts parts_;
  std::unique_ptr<Run> run_;
  bool frameRequested_ = false;  // a frame that repaints everything
  bool frameWoken_ = false;      // a frame that repaints what changed
  bool fullRepaint_ = false;
  bool reloadPending_ = false;
  bool visible_ = true;  // the window is shown (not minimised or hidden)
  int runs_ = 0;
};

}  // namespace pellora::app
