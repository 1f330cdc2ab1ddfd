// HeadlessGame: the real boot and frame loop without a window, on virtual time. Tests and
// developer tools start it, advance time, feed input and render any frame to a picture:
//
//   HeadlessGame game;                 // boots at 0 ms, 1100 × 800 at ratio 1
//   game.advance(1300);                // timers and frames up to 1300 ms
//   game.renderPng("out.png", {1100, 800, 2});
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/boot.h"
#include "app/parts/game_parts.h"
#include "app/services/shell_services.h"
#include "assets/asset_store.h"
#include "gfx/canvas.h"
#include "platform/store/key_value_store.h"
#include "platform/time/clock.h"

namespace pellora::app {

struct ScreenSize {
  double width = 1100;  // logical pixels
  double height = 800;
  double ratio = 1;  // the platform's ratio; the boot caps it at 2
};

class HeadlessGame {
 public:
  struct Options {
    ScreenSize screen;
    KeyValueStore* store = nullptr;    // none: an empty store in memory
    std::optional<BootParts> parts;    // none: the game's own parts (gameParts)
    std::optional<AssetStore> assets;  // none: the program's embedded files
    // The splash's pictures, decoded already as a window's program does; none: the game
    // decodes them from the assets.
    std::optional<SplashPictures> splashPictures = std::nullopt;
    bool start = true;  // boot at once
    // The local wall-clock moment at start-up, moving on with virtual time: the day the hub
    // and the game see (season, gift, daily level). None: the system's time. Not used when
    // `parts` is given.
    std::optional<std::chrono::system_clock::time_point> now;
    UpdateService* updates = nullptr;  // none: never a newer release
    // Told the update check's status when it ends (with the game's own parts).
    std::function<void(const std::string&)> updateStatus = {};
    // Every frame repaints the whole window instead of only what changed.
    bool fullRepaint = false;
    // The player's preference to reduce motion (no falling particles); none: the platform's.
    // Not used when `parts` is given.
    std::optional<bool> reduceMotion = std::nullopt;
    // Runs after every frame, once its pixels are in `window()`.
    std::function<void()> afterFrame = {};
  };

  HeadlessGame();
  explicit HeadlessGame(Options options);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void start();  // boots (again)
  // Moves virtual time on by `ms`, running every timer when it falls due and a frame
  // whenever the game wants one (at most one per 16 ms while something moves), in time order.
  // Completions of the update service that have come back meanwhile run first.
  void advance(Millis ms);
  // Changes the window's size and ratio and tells the game, as a window would.
  void resize(ScreenSize screen);
  // One event from the window, then the frame it asks for.
  void input(const InputEvent& event);
  // Decodes every picture the boot asked for, as a window does while it idles.
  void loadPictures();

  // The current frame at the current size: logical size × ratio (capped at 2) pixels. It
  // paints everything afresh as it stands and moves no time: no frame runs, no timer, no
  // animation steps on, and two renders in a row are the same picture.
  [[nodiscard]] gfx::Canvas render();
  // The window's pixels as the frames left them: each frame paints only what it changed over
  // the one before (unless fullRepaint), as on screen. None before the first frame.
  [[nodiscard]] const gfx::Canvas* window() const { return frame_.get(); }
  // The device pixels the last frame painted and would present; none when nothing changed.
  [[nodiscard]] const std::vector<PixelBox>& presented() const { return presented_; }
  // Resizes to `screen`, renders and writes a PNG; false when the file cannot be written.
  bool renderPng(const std::string& file, ScreenSize screen);
  bool renderPng(const std::string& file);

  [[nodiscard]] Boot& boot() { return *boot_; }
  [[nodiscard]] ManualClock& clock() { return clock_; }
  [[nodiscard]] KeyValueStore& store() { return *store_; }
  [[nodiscard]] ScreenSize screen() const { return screen_.size; }
  [[nodiscard]] int framesRun() const { return frames_; }

 private:
  struct FixedViewport final : Viewport {
    ScreenSize size;
    [[nodiscard]] double width() const override { return size.width; }
    [[nodiscard]] double height() const override { return size.height; }
    [[nodiscard]] double pixelRatio() const override { return size.ratio; }
  };
  void frameIfDue();
  void composeFrame();
  [[nodiscard]] PartsEnv ownParts(std::optional<std::chrono::system_clock::time_point> now,
                                  std::function<void(const std::string&)> updateStatus,
                                  std::optional<bool> reduceMotion);

  ManualClock clock_;
  FixedViewport screen_;
  NoUpdates noUpdates_;
  UpdateService* updates_ = &noUpdates_;
  NoAddressOpener opener_;
  std::unique_ptr<MemoryStore> ownStore_;
  KeyValueStore* store_;
  std::unique_ptr<gfx::TextEngine> text_;
  std::unique_ptr<Boot> boot_;
  std::unique_ptr<gfx::Canvas> frame_;  // the window's pixels, as last composed
  std::vector<PixelBox> presented_;
  std::function<void()> afterFrame_;
  int frames_ = 0;
};

}  // namespace pellora::app
