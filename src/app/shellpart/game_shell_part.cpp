#include "app/shellpart/game_shell_part.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "app/frame/frame_state.h"
#include "app/layers/layer_stack.h"
#include "app/shellpart/board_dress.h"
#include "app/shellpart/ui_layer_host.h"
#include "config/digit_grouping.h"
#include "game/audio/audio_engine.h"
#include "game/audio/timer_queue_repeater.h"
#include "game/shell/game_shell.h"
#include "platform/locale/number_format.h"
#include "platform/time/local_date.h"
#include "platform/time/timer_group.h"
#include "ui/toolkit.h"

namespace pellora::app {
namespace {

// The pulse's steps are never further apart than this (its widest step, at the top of its
// swing, lasts about a third of a second): a wake-up asked for later comes from a broken clock.
constexpr Millis kLongestPulseWait = 1000;

// The sequencer's timers, bound to the run's timer queue once the run exists (the engine is
// made before it, as the first step of the boot).
class LateRepeats final : public RepeatingTimers {
 public:
  void bind(const Clock& clock, TimerQueue& queue) {
    real_ = std::make_unique<TimerQueueRepeater>(clock, queue);
  }
  // Cancels every repeat while the queue still exists; later calls do nothing.
  void unbind() { real_.reset(); }
  Id every(int ms, std::function<void()> fn) override {
    return real_ ? real_->every(ms, std::move(fn)) : 0;
  }
  void cancel(Id id) override {
    if (real_) real_->cancel(id);
  }

 private:
  std::unique_ptr<TimerQueueRepeater> real_;
};

// The engine of one run of the boot, shared by its sound port and its game shell.
struct RunSound {
  explicit RunSound(AudioOutputOpener open, const Clock* clock = nullptr)
      : engine(open ? std::move(open) : AudioOutputOpener([](AudioRenderer&, int) {
                 return std::unique_ptr<AudioOutput>();
               }),
               repeats, clock) {}
  LateRepeats repeats;  // declared first: the engine stops its timer through it
  AudioEngine engine;
};

class EngineSoundPort final : public SoundPort {
 public:
  explicit EngineSoundPort(std::shared_ptr<RunSound> sound) : sound_(std::move(sound)) {}
  void unlock() override { sound_->engine.unlock(); }
  void setSwitches(bool effects, bool music) override {
    sound_->engine.setSound(effects);
    sound_->engine.setMusic(music);
  }

 private:
  std::shared_ptr<RunSound> sound_;
};

class ShellPart final : public GameShellPort, public BoardPort {
 public:
  ShellPart(BootContext& context, std::shared_ptr<RunSound> sound,
            std::function<std::string()> today)
      : context_(context),
        sound_(std::move(sound)),
        today_(today ? std::move(today) : std::function<std::string()>(localDayKey)),
        kit_(context.text),
        shell_(env()),
        hud_(shell_.hud()),
        cards_(shell_.cards()),
        timers_(context.timers) {
    sound_->repeats.bind(context.clock, context.timers);
  }

  // The engine may outlive the shell by a moment (the boot's sound port shares it): the tune
  // stops and the sequencer lets go of the run's timers now, while they surely exist.
  ~ShellPart() override {
    if (context_.state.board == this) context_.state.board = nullptr;
    sound_->engine.stopMusic();
    sound_->repeats.unbind();
  }

  // ---- GameShellPort ----
  void loadSaveRecord() override { shell_.loadSaveRecord(); }
  void resize(double width, double height) override { shell_.resize(width, height); }
  [[nodiscard]] SoundSwitches soundSwitches() const override {
    return {shell_.record().settings.sound, shell_.record().settings.music};
  }
  [[nodiscard]] Layer* hudLayer() override { return &hud_; }
  [[nodiscard]] Layer* cardLayer() override { return &cards_; }
  void attachInput() override {}  // the shell's layers dispatch to it from the start
  void surfaceInput(const InputEvent& event) override { shell_.surfaceInput(event); }
  void centreMap() override { shell_.centreMap(); }
  void buildMapHud() override { shell_.renderMapHud(); }
  Advanced advanceMap(double) override {
    gfx::Damage damage = shell_.advanceMap() ? shell_.worldMap().damage() : gfx::Damage{};
    // A fling, a drag or a shaking node wants every frame. Otherwise only the current node's
    // pulse moves, and its picture changes only when it reaches another step: one wake-up
    // then is enough, none while the node is out of view. A wake-up already set comes no
    // later than the one asked now (the next step only moves on with the last draw).
    const double now = static_cast<double>(context_.clock.now()) / 1000.0;
    const map::WorldMap& map = shell_.worldMap();
    if (map.moving(now)) return {std::move(damage), true};
    if (const std::optional<double> next = map.nextPulseDraw(); next && pulseTimer_ == 0) {
      const auto wait = static_cast<Millis>(std::ceil((*next - now) * 1000.0));
      pulseTimer_ = timers_.setTimeout(std::clamp<Millis>(wait, 1, kLongestPulseWait), [this] {
        pulseTimer_ = 0;
        if (context_.state.mode == Mode::map) context_.control.wakeFrame();
      });
    }
    return {std::move(damage), false};
  }
  void paintMap(gfx::Canvas& canvas) override { shell_.paintMap(canvas); }

  // ---- BoardPort ----
  // The board tells what its animations and the player's taps changed since the last frame.
  Advanced advance(double dt) override {
    const bool moving = shell_.advanceBoard(dt);
    BoardController* board = shell_.board();
    return {board != nullptr ? board->takeDamage() : gfx::Damage{}, moving};
  }
  void paint(gfx::Canvas& canvas) override { shell_.paintBoard(canvas); }

 private:
  game::ShellEnv env() {
    BootContext& c = context_;
    game::ShellEnv e{c.store, c.timers, c.clock, sound_->engine, c.text, kit_, c.look};
    e.picture = [&c](std::string_view path) { return c.pictures.get(path); };
    e.art = [&c](std::string_view path) { return c.art(path); };
    e.today = today_;
    e.requestFrame = [&c] { c.control.requestFrame(); };
    e.wakeFrame = [&c] { c.control.wakeFrame(); };
    e.reload = [&c] { c.control.reload(); };
    e.modeChanged = [this](Mode mode) {
      context_.state.mode = mode;
      context_.state.board = mode == Mode::play ? static_cast<BoardPort*>(this) : nullptr;
    };
    // The hub's seams; the hub exists before the shell and starts before the first map HUD.
    e.points = [&c](int n) {
      if (c.hub != nullptr) c.hub->points(n);
    };
    e.menuBar = [&c]() -> std::optional<ui::Element> {
      return c.hub != nullptr ? c.hub->menuBar() : std::nullopt;
    };
    e.decorateResults = [&c](ui::Element& card) {
      if (c.hub != nullptr) c.hub->decorateResults(card);
    };
    e.hubAction = [&c](const ui::Action& action) {
      return c.hub != nullptr && c.hub->action(action);
    };
    e.dressBoard = [&c](BoardHost& host) {
      if (c.boardLook != nullptr) dressWithBoardLook(host, *c.boardLook, c.look);
    };
    // Scores are grouped the player's way: the system's own setting where it keeps one
    // (Windows), else the environment's locale. Read once, for the screens and the board.
    const std::string separator = systemThousandsSeparator().value_or(localeThousandsSeparator());
    e.thousandsSeparator = [separator] { return separator; };
    e.boardServices.thousandsSeparator = [separator] { return separator; };
    return e;
  }

  BootContext& context_;
  std::shared_ptr<RunSound> sound_;
  std::function<std::string()> today_;
  ui::Toolkit kit_;
  game::GameShell shell_;
  UiLayerHost hud_;
  UiLayerHost cards_;
  TimerId pulseTimer_ = 0;
  TimerGroup timers_;  // the part's own delayed steps (they capture it); cancelled first
};

}  // namespace

GameShellMakers gameShellMakers(AudioOutputOpener audio, std::function<std::string()> today,
                                const Clock* soundClock) {
  // The maker of the sound runs first in every run of the boot; the shell's maker takes the
  // engine it made. The makers only point at it: the engine belongs to the run's two ports
  // and goes with them, before the run's timer queue, and never outlives the run.
  auto current = std::make_shared<std::weak_ptr<RunSound>>();
  GameShellMakers makers;
  makers.sound = [current, audio, soundClock]() -> std::unique_ptr<SoundPort> {
    auto sound = std::make_shared<RunSound>(audio, soundClock);
    *current = sound;
    return std::make_unique<EngineSoundPort>(std::move(sound));
  };
  makers.shell = [current, today](BootContext& context) -> std::unique_ptr<GameShellPort> {
    std::shared_ptr<RunSound> sound = current->lock();
    if (!sound) sound = std::make_shared<RunSound>(AudioOutputOpener{});
    current->reset();
    return std::make_unique<ShellPart>(context, std::move(sound), today);
  };
  return makers;
}

}  // namespace pellora::app
