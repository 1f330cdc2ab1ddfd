// GameShell: the game around the puzzle. It owns the look's save record, the world map, the
// head-up display and the card layer, and the one running board, and it runs the flow of a
// level: the level card, the start, the change notifications of the board, the win and lose
// sequences, pause, retry, next level, back to the map and the booster buttons.
//
//   boot steps   loadSaveRecord, centreMap, renderMapHud
//   frames       resize; advanceMap then paintMap, or advanceBoard then paintBoard
//   input        surfaceInput (what no layer took), dispatch (every button's action)
//   flow         showStart, start, toMap, nextLevel, retry, close, pause, boosterPress
//
// Everything runs on the interface thread; delayed steps run from the timer queue, in a timer
// group of the shell's own, so none of them outlives the shell.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_controller.h"
#include "config/game_config.h"
#include "config/screen.h"
#include "core/level.h"
#include "game/audio/sound.h"
#include "game/map/world_map.h"
#include "game/progress/progression.h"
#include "game/progress/save_record.h"
#include "gfx/canvas.h"
#include "gfx/text.h"
#include "platform/input/input_event.h"
#include "platform/store/key_value_store.h"
#include "platform/time/timer_group.h"
#include "platform/time/timer_queue.h"
#include "ui/action_table.h"
#include "ui/layer.h"
#include "ui/toolkit.h"

namespace pellora::game {

inline constexpr int kRecheckMs = 150;
inline constexpr int kLoseDelayMs = 500;
inline constexpr int kBonusStepMs = 700;
inline constexpr int kFirstStarMs = 250;
inline constexpr int kStarStepMs = 280;

// What the shell needs from the running game; everything must outlive the shell.
struct ShellEnv {
  KeyValueStore& store;
  TimerQueue& timers;
  const Clock& clock;
  Sound& sound;
  gfx::TextEngine& text;
  ui::Toolkit& kit;
  const Look& look;
  // A picture by store path ("art/map/tree.webp", "art/btn-green.webp"); empty until loaded.
  std::function<gfx::Picture(std::string_view path)> picture = {};
  // The board's picture loader: "./art/t{i}.webp" from the look's own folder.
  std::function<gfx::Picture(std::string_view path)> art = {};
  std::function<std::string()> today = {};  // the local day key, "YYYY-MM-DD"
  std::function<void()> requestFrame = {};  // something on screen changed: all of it is drawn
  // Something may have changed on the map or the board: a frame draws only where their picture
  // did (they tell it), and nothing when it did not.
  std::function<void()> wakeFrame = {};
  std::function<void()> reload = {};           // restart the whole game (another look)
  std::function<void(Mode)> modeChanged = {};  // the frame loop draws the map or the board
  SeasonPoints points = {};                    // the season track; may be empty
  // Sparks' randomness and digit grouping for the boards; their timers are the shell's own.
  BoardServices boardServices = {};
  std::function<std::string()> thousandsSeparator = {};  // none: the process locale's
  // The hub's menu bar for the map HUD; none until the hub exists.
  std::function<std::optional<ui::Element>()> menuBar = {};
  // Called with every results card before it is shown, so the hub can add to it.
  std::function<void(ui::Element&)> decorateResults = {};
  // A press on a button the hub put into the shell's layers (its menu bar, its additions to a
  // results card, the results card's share button): true when the hub ran it.
  std::function<bool(const ui::Action&)> hubAction = {};
  // Puts the equipped board and sparkle looks on a new board's host; none: the look's own.
  std::function<void(BoardHost&)> dressBoard = {};
};

class GameShell {
 public:
  explicit GameShell(ShellEnv env);
  ~GameShell();
  GameShell(const GameShell&) = delete;
  GameShell& operator=(const GameShell&) = delete;

  // ---- Boot steps ----
  void loadSaveRecord();
  void centreMap();      // the map on the player's highest open level
  void renderMapHud();   // rebuilds the map HUD
  void renderPlayHud();  // rebuilds the play HUD

  // ---- Frames and the window ----
  void resize(double width, double height);
  // A frame first advances, then paints. The map moves on to now by its redraw rule: true when
  // its picture changed. Its paint draws it as it stands.
  bool advanceMap();
  void paintMap(gfx::Canvas& canvas) const;
  // The board moves on by dt (a pour that ends here runs the play flow's change step): true
  // while it animates. Its paint draws the whole surface as it stands.
  bool advanceBoard(double dt);
  void paintBoard(gfx::Canvas& canvas) const;

  // ---- Input ----
  // Pointer, wheel and key input on the drawing surface that no layer took.
  void surfaceInput(const InputEvent& event);
  // A key no layer took (shell_keys.cpp). With a card open, Escape closes it as its close or
  // back button would, and Enter or Space press its main button. During play Escape pauses;
  // the digits 1 to 9 and 0 tap tubes 1 to 10 in reading order; Ctrl+Z uses the undo booster;
  // Ctrl+T or the plus key the extra tube; the arrows move a ring over the tubes and Enter or
  // Space tap the tube it is on. (Tab and Enter on a layer's buttons are the layer's own.)
  void key(const KeyDown& k);
  // A press on an element that carries an action (the layers' dispatcher): the row of its
  // name in the shell's action table. A name without a row is a fault.
  void dispatch(const ui::Action& action);
  // The names the shell's action table runs.
  [[nodiscard]] static std::vector<std::string_view> actionNames();

  // ---- The flow ----
  void showStart(int level, bool daily);
  void start(int level, bool daily);
  void toMap();
  void nextLevel();
  void retry();
  void close();
  void pause();
  void boosterPress(std::string_view id);
  void onChanged();  // the board's change notification

  // ---- Cards ----
  void showCard(ui::Element card);
  void hideCard();
  [[nodiscard]] bool cardOpen() const;
  void showSettings();

  // ---- State ----
  [[nodiscard]] Mode mode() const { return mode_; }
  [[nodiscard]] const SaveRecord& record() const { return record_; }
  [[nodiscard]] BoardController* board() const { return board_.get(); }
  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] bool daily() const { return daily_; }
  [[nodiscard]] bool ended() const { return ended_; }
  [[nodiscard]] const Level& current() const { return current_; }
  // Whether the tubes show their digit keys: from the first digit key the player used.
  [[nodiscard]] bool keyHints() const { return keyHints_; }
  [[nodiscard]] ui::Layer& hud() { return hud_; }
  [[nodiscard]] ui::Layer& cards() { return cards_; }
  [[nodiscard]] map::WorldMap& worldMap() { return map_; }
  [[nodiscard]] const Look& look() const { return env_.look; }
  // The locale's thousands separator, for scores.
  [[nodiscard]] const std::string& thousandsSeparator() const { return separator_; }

 private:
  using BoardRef = std::shared_ptr<BoardController>;

  static const ui::ActionTable<GameShell>& actions();
  void toggleSetting(std::string_view key);  // "sound", "music" or "marks"
  void setLook(std::string_view id);
  void writeRecord();
  void setMode(Mode mode);
  void dropBoard();
  void cancelRecheck();
  void useBooster(std::string_view id);  // a booster's key
  void winSequence();
  void finishWin(const BoardRef& board, int level, bool daily);
  void loseSequence(const BoardRef& board, bool daily);
  [[nodiscard]] Level levelRecord(int level, bool daily) const;
  [[nodiscard]] double nowSeconds() const;

  ShellEnv env_;
  SaveRecord record_;
  map::WorldMap map_;
  ui::Layer hud_;
  ui::Layer cards_;
  Mode mode_ = Mode::map;
  BoardRef board_;
  int level_ = 0;
  bool daily_ = false;
  bool ended_ = false;
  Level current_;
  TimerId recheck_ = 0;
  bool keyHints_ = false;
  double width_ = 0, height_ = 0;
  std::string separator_;  // the locale's thousands separator, read once
  // Every delayed step of the shell and of its boards: they capture the shell, so they go
  // with it. Declared last, so they are cancelled first.
  TimerGroup timers_;
};

}  // namespace pellora::game
