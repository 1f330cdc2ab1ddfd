// Recording stand-ins for the parts the boot starts, sharing one log of what was called.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/ports.h"
#include "app/headless/headless_game.h"
#include "app/layers/layer.h"
#include "app/layers/layer_stack.h"
#include "config/game_config.h"

namespace pellora::app::testing {

using Log = std::vector<std::string>;

// The event's index picks its name, so the table must keep the order of InputEvent's alternatives
// and grow with them; a missing row would shift the names or read past the end.
inline std::string eventName(const InputEvent& e) {
  static const char* const kNames[] = {"PointerDown", "PointerMove", "PointerUp", "Wheel",
                                       "KeyDown",     "KeyUp",       "TextInput", "Touch",
                                       "Resized",     "Visibility",  "Exposed",   "CloseRequested"};
  return kNames[e.index()];
}

// A layer covering the rectangle `area` that takes every event there when `takes` is on.
class FakeLayer final : public Layer {
 public:
  // The log is kept by reference, here and in the other fakes, so it must outlive them.
  FakeLayer(Log& log, std::string name, int order, gfx::Rect area)
      : order_(order), log_(log), name_(std::move(name)), area_(area) {}
  bool shown = true;
  bool takes = true;
  bool animating = false;
  bool covers = false;  // hides the whole window
  // Public and not const, so that a test can change a layer's place while the layer is already in
  // the stack.
  int order_;
  Log* frameLog = nullptr;  // when set: every tick and draw, in order

  [[nodiscard]] int order() const override { return order_; }
  [[nodiscard]] bool visible() const override { return shown; }
  [[nodiscard]] bool takesInput() const override { return takes; }
  [[nodiscard]] bool hitTest(gfx::Point p) const override { return area_.contains(p); }
  bool input(const InputEvent& e) override {
    log_.push_back(name_ + " " + eventName(e));
    return true;
  }
  // Ticks go to frameLog alone: in the shared log they would add an entry for each frame and upset
  // the tests that compare that log whole.
  void tick(double) override {
    if (frameLog != nullptr) frameLog->push_back("tick " + name_);
  }
  void draw(gfx::Canvas&, gfx::Size) override {
    log_.push_back("draw " + name_);
    if (frameLog != nullptr) frameLog->push_back("draw " + name_);
  }
  [[nodiscard]] bool wantsFrame() const override { return animating; }
  [[nodiscard]] bool coversWindow() const override { return covers; }

 private:
  Log& log_;
  std::string name_;
  gfx::Rect area_;
};

class FakeSound final : public SoundPort {
 public:
  explicit FakeSound(Log& log) : log_(log) {}
  void unlock() override { log_.push_back("unlock"); }
  void setSwitches(bool effects, bool music) override {
    // std::to_string turns a bool into 0 or 1, so effects off and music on reads "switches 01".
    log_.push_back("switches " + std::to_string(effects) + std::to_string(music));
  }

 private:
  Log& log_;
};

class FakeHub final : public HubPort {
 public:
  explicit FakeHub(Log& log, std::function<void(const HubStartRecord&, BootContext&)> onStart)
      : log_(log), onStart_(std::move(onStart)) {}
  void start(const HubStartRecord& record, BootContext& context) override {
    log_.push_back("hub.start");
    // The hook runs inside start(), after the entry is logged, so whatever it logs or stores comes
    // after "hub.start" and before the boot goes on.
    if (onStart_) onStart_(record, context);
  }
  void autoDaily() override { log_.push_back("autoDaily"); }
  void visibilityChanged(bool visible) override { log_.push_back(visible ? "shown" : "hidden"); }

 private:
  Log& log_;
  std::function<void(const HubStartRecord&, BootContext&)> onStart_;
};

class FakeBoard final : public BoardPort {
 public:
  std::vector<double> steps;  // every advance's step
  int paints = 0;
  bool animating = true;
  // Reports everything as changed at each step; `animating` is what a test turns off to let the
  // frames stop.
  Advanced advance(double dt) override {
    steps.push_back(dt);
    return {gfx::Damage::everything(), animating};
  }
  void paint(gfx::Canvas&) override { ++paints; }
};

class FakeShell final : public GameShellPort {
 public:
  // Logs the look's id as the shell is made, so a test can tell which look a run settled on and
  // how many shells were made for it.
  FakeShell(Log& log, BootContext& context) : log_(log), context_(context) {
    log_.push_back("shell.make " + std::string(context.look.id));
  }
  // Owned here; hudLayer() hands out a bare pointer that is good only while this shell lives and
  // `hud` is not replaced.
  std::unique_ptr<FakeLayer> hud;
  std::vector<double> mapSteps;  // every advance's step
  int mapPaints = 0;
  bool mapChanged = true;
  Log* frameLog = nullptr;  // when set: every advance and paint of the map, in order
  std::vector<std::pair<double, double>> sizes;  // every resize, in order
  bool mapAnimating = false;
  std::function<void()> onBuildMapHud;  // e.g. a slow build
  std::function<void(const InputEvent&)> onSurfaceInput;

  void loadSaveRecord() override { log_.push_back("loadSaveRecord"); }
  void resize(double width, double height) override {
    // The log gets the size cut to whole numbers, 1100.0 as "1100", while `sizes` keeps the exact
    // values for comparison.
    log_.push_back("resize " + std::to_string(static_cast<int>(width)) + "x" +
                   std::to_string(static_cast<int>(height)));
    sizes.emplace_back(width, height);
  }
  // The two switches differ, so a swapped pair would show in the log as "10" instead of "01".
  [[nodiscard]] SoundSwitches soundSwitches() const override { return {false, true}; }
  [[nodiscard]] Layer* hudLayer() override { return hud.get(); }
  [[nodiscard]] Layer* cardLayer() override { return nullptr; }
  void attachInput() override { log_.push_back("attachInput"); }
  void surfaceInput(const InputEvent& e) override {
    log_.push_back("surface " + eventName(e));
    if (onSurfaceInput) onSurfaceInput(e);
  }
  void centreMap() override {
    // Takes the size from the shared state, not from an argument, so the entry shows what the
    // state held at the moment of centring.
    log_.push_back("centreMap " + std::to_string(static_cast<int>(context_.state.width)) + "x" +
                   std::to_string(static_cast<int>(context_.state.height)));
  }
  void buildMapHud() override {
    log_.push_back("buildMapHud");
    // The hook may move the game's clock to imitate a slow build; the entry is already in the log
    // by then.
    if (onBuildMapHud) onBuildMapHud();
  }
  Advanced advanceMap(double dt) override {
    mapSteps.push_back(dt);
    if (frameLog != nullptr) frameLog->push_back("advance map");
    // An empty damage says the map has nothing new to paint. It is separate from `mapAnimating`,
    // which can be on while nothing changed.
    return {mapChanged ? gfx::Damage::everything() : gfx::Damage{}, mapAnimating};
  }
  void paintMap(gfx::Canvas&) override {
    ++mapPaints;
    if (frameLog != nullptr) frameLog->push_back("paint map");
  }

 private:
  Log& log_;
  BootContext& context_;
};

class FakePing final : public UsagePingPort {
 public:
  explicit FakePing(Log& log) : log_(log) {}
  void run(std::string_view game) override { log_.push_back("ping " + std::string(game)); }

 private:
  Log& log_;
};

// A headless game whose parts are the fakes above; `shell` is the latest shell made.
struct FakeGame {
  // The log and the store are declared before `game`, so they are destroyed after it; the game's
  // parts and options hold references and pointers to them.
  Log log;
  MemoryStore store;
  // Not owned: the shell is handed to the boot, and a reload points this at the new one. Read it
  // afresh after a reload.
  FakeShell* shell = nullptr;
  std::function<void(FakeShell&)> setUpShell;
  std::function<void(const HubStartRecord&, BootContext&)> onHubStart;
  std::unique_ptr<HeadlessGame> game;

  void start(ScreenSize screen = {}) {
    BootParts parts;
    // These callbacks capture `this` and run again on a reload, so a FakeGame must stay where it
    // is once started.
    parts.sound = [this] {
      log.push_back("sound.make");
      return std::make_unique<FakeSound>(log);
    };
    parts.hub = [this] {
      log.push_back("hub.make");
      // The hub gets a copy of onHubStart when it is made, so the hook must be set before start();
      // a later change reaches only the hub of a later run.
      return std::make_unique<FakeHub>(log, onHubStart);
    };
    parts.shell = [this](BootContext& context) {
      auto made = std::make_unique<FakeShell>(log, context);
      made->hud =
          std::make_unique<FakeLayer>(log, "hud", stacking::kHud, gfx::Rect{0, 0, 200, 100});
      shell = made.get();
      // Runs with the HUD in place and `shell` already set, but before the boot receives the
      // shell, so a test can change the shell before its first use.
      if (setUpShell) setUpShell(*made);
      return made;
    };
    parts.ping = [this](BootContext&) { return std::make_unique<FakePing>(log); };
    HeadlessGame::Options options;
    options.screen = screen;
    options.store = &store;
    options.parts = std::move(parts);
    options.start = false;  // so that the parts may reach `game` while the boot runs
    game = std::make_unique<HeadlessGame>(std::move(options));
    game->start();
  }
  Boot& boot() { return game->boot(); }
};

}  // namespace pellora::app::testing
