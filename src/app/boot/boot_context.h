// BootContext: what one run of the boot hands the parts of the game it starts: the store,
// the clock and timers, the embedded files, pictures and fonts, the layer stack, the frame
// state and the current look. Everything in it lives as long as that run of the boot.
#pragma once

#include <string>
#include <string_view>

#include "app/frame/frame_state.h"
#include "assets/asset_store.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"
#include "platform/store/key_value_store.h"
#include "platform/time/timer_queue.h"

namespace pellora {
struct Look;
}

namespace pellora::app {

class LayerStack;
class HubPort;
struct BoardLook;

// What the parts may ask of the running boot.
class BootControl {
 public:
  virtual ~BootControl() = default;
  // Asks for a frame soon that repaints everything (something on screen changed).
  virtual void requestFrame() = 0;
  // Asks for a frame soon that repaints only what the map, the board and the layers tell they
  // changed (a timer that moves an animation on).
  virtual void wakeFrame() { requestFrame(); }
  // Runs the whole boot again once the current handler returns, splash included; only what
  // was stored survives. Used when the player chooses another look.
  virtual void reload() = 0;
};

// "./art/t{i}.webp" names the look's own token "art/{look id}/t{i}.webp"; other paths stay.
[[nodiscard]] std::string lookArtPath(std::string_view lookId, std::string_view path);

struct BootContext {
  KeyValueStore& store;
  const Clock& clock;
  TimerQueue& timers;
  const AssetStore& assets;
  gfx::PictureCache& pictures;
  gfx::TextEngine& text;
  LayerStack& layers;
  FrameState& state;
  const Look& look;
  BootControl& control;
  // The run's hub, for the game shell's seams (menu bar, season points, results cards).
  HubPort* hub = nullptr;
  // The board look the hub's equipped boards and sparkles set (this run's own).
  const BoardLook* boardLook = nullptr;

  // The picture loader of the board: the picture at `path` with the look's tokens in place.
  [[nodiscard]] const gfx::Picture& art(std::string_view path);
};

}  // namespace pellora::app
