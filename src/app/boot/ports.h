// The seams of the boot: what the boot and the frame loop call in the sound engine, the hub,
// the game shell, the board and the usage ping. Each later part of the game fills its port;
// until then the boot runs with the no-op ports below, so its steps already run in order.
//
// A frame first advances every participant (the map or the board, then the layers): time,
// state and events, which may run the play flow, rebuild a head-up display or start timers.
// Then it paints: pixels only, no state changes, only where something changed (the canvas is
// clipped to it; what lies outside holds the previous frame). A paint may run again without an
// advance between (a headless render does) and must then draw the same picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/boot/boot_context.h"
#include "app/boot/hub_start.h"
#include "gfx/canvas.h"
#include "gfx/damage.h"
#include "platform/input/input_event.h"
#include "ui/element.h"

namespace pellora::app {

class Layer;

// What advancing a participant of the frame found.
struct Advanced {
  gfx::Damage damage;   // where its picture changed: the frame repaints there
  bool moving = false;  // something still moves: it wants another frame soon
};

// The sound engine: made first, without an audio output until the first input unlocks it.
class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Runs on every pointer press, key press and touch end, before anything else sees it.
  virtual void unlock() = 0;
  virtual void setSwitches(bool effects, bool music) = 0;
};

// The meta layer's hub: made early, started once the game shell has its save record.
class HubPort {
 public:
  virtual ~HubPort() = default;
  // Starts the hub: its record, catalogue, layers (added to context.layers), online work.
  virtual void start(const HubStartRecord& record, BootContext& context) = 0;
  // The timed daily-gift check; the hub decides whether the gift opens.
  virtual void autoDaily() = 0;
  // The window was minimised or hidden (false) or shown again (true).
  virtual void visibilityChanged(bool visible) = 0;

  // What the game shell asks of the hub once it has started (nothing before):
  // the menu bar the map HUD embeds;
  [[nodiscard]] virtual std::optional<ui::Element> menuBar() { return std::nullopt; }
  // season points for a won level;
  virtual void points(int) {}
  // a press on a button of the hub's that stands in the game's layers (true: the hub ran it);
  virtual bool action(const ui::Action&) { return false; }
  // the hub's additions to a results card, before it shows.
  virtual void decorateResults(ui::Element&) {}
};

// The board of the running level, as the frame loop sees it.
class BoardPort {
 public:
  virtual ~BoardPort() = default;
  // Advancing: moves the board's animations on by dt seconds; a pour that ends here runs the
  // play flow (the head-up display, timers, the end of the level).
  virtual Advanced advance(double dt) = 0;
  // Painting: draws the whole surface as the board stands (under the frame's clip). Pixels only.
  virtual void paint(gfx::Canvas& canvas) = 0;
};

// The game shell: save record, world map, head-up display, cards and the play flow.
class GameShellPort {
 public:
  virtual ~GameShellPort() = default;
  virtual void loadSaveRecord() = 0;
  // The window's inner size in logical pixels: once at start, before the map is centred,
  // and again whenever it changes. The shell sizes the map, its layers and the board by it.
  virtual void resize(double width, double height) = 0;
  // The sound switches from the save record's settings.
  struct SoundSwitches {
    bool effects = true;
    bool music = true;
  };
  [[nodiscard]] virtual SoundSwitches soundSwitches() const = 0;
  // The head-up display and the card layer; null while the shell has none.
  [[nodiscard]] virtual Layer* hudLayer() = 0;
  [[nodiscard]] virtual Layer* cardLayer() = 0;
  // Attaches the handlers of the map, the head-up display and the cards.
  virtual void attachInput() = 0;
  // Input that no layer took: pointer and wheel on the drawing surface (logical pixels),
  // keys and touches.
  virtual void surfaceInput(const InputEvent& event) = 0;
  virtual void centreMap() = 0;
  virtual void buildMapHud() = 0;
  // A frame in map mode. Advancing: the map moves on by its own redraw rule (its picture
  // changes only when something moved or the current node's pulse is due).
  virtual Advanced advanceMap(double dt) = 0;
  // Painting: draws the whole map as the last advance left it (under the frame's clip).
  virtual void paintMap(gfx::Canvas& canvas) = 0;
};

// The once-a-day anonymous usage ping.
class UsagePingPort {
 public:
  virtual ~UsagePingPort() = default;
  virtual void run(std::string_view gameId) = 0;
};

// ---- Stand-ins that do nothing: what the boot runs for a part its maker leaves out ----

class SilentSound final : public SoundPort {
 public:
  void unlock() override {}
  void setSwitches(bool, bool) override {}
};

class IdleHub final : public HubPort {
 public:
  void start(const HubStartRecord&, BootContext&) override {}
  void autoDaily() override {}
  void visibilityChanged(bool) override {}
};

class EmptyGameShell final : public GameShellPort {
 public:
  void loadSaveRecord() override {}
  void resize(double, double) override {}
  [[nodiscard]] SoundSwitches soundSwitches() const override { return {}; }
  [[nodiscard]] Layer* hudLayer() override { return nullptr; }
  [[nodiscard]] Layer* cardLayer() override { return nullptr; }
  void attachInput() override {}
  void surfaceInput(const InputEvent&) override {}
  void centreMap() override {}
  void buildMapHud() override {}
  Advanced advanceMap(double) override { return {}; }
  void paintMap(gfx::Canvas&) override {}
};

class NoUsagePing final : public UsagePingPort {
 public:
  void run(std::string_view) override {}
};

}  // namespace pellora::app

namespace pellora::app {

// How one run of the boot makes its parts. Each maker may be left empty: the boot then uses
// the stand-in that does nothing. Makers run in the boot's order: sound, hub, shell, ping.
struct BootParts {
  std::function<std::unique_ptr<SoundPort>()> sound;
  std::function<std::unique_ptr<HubPort>()> hub;
  std::function<std::unique_ptr<GameShellPort>(BootContext&)> shell;
  std::function<std::unique_ptr<UsagePingPort>(BootContext&)> ping;
};

}  // namespace pellora::app
