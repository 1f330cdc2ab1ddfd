// BoardController: the play screen's board. It owns the level's PlaySession, places the tubes,
// turns taps into selections and pours, animates each pour for 0.75 s, marks completed tubes
// with gold and sparks, floats words, runs the boosters and paints the whole surface each frame.
//
//   create      a Level, the host record, the balls flag (and services); nothing is placed yet
//   layout      the window size and the head-up bands; places the tubes
//   advance     moves every animation on by dt (a pour's end completes tubes, tells the host)
//   paint       draws everything as it stands; pixels only
//   pointer     the tap state machine (a press acts; moves and releases are ignored)
//   boost       "undo" or "tube"; whether it was used
//   bonus       floats the moves bonus, calls back 700 ms later
//   word        floats a word
//   busy, moves, score, goals, won, stars   read by the play flow and the head-up display
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_host.h"
#include "board/board_painter.h"
#include "board/effects.h"
#include "board/pour_timeline.h"
#include "board/tube_layout.h"
#include "core/level.h"
#include "core/play_session.h"
#include "gfx/canvas.h"
#include "gfx/damage.h"
#include "gfx/picture.h"

namespace pellora {

// Where a pointer is in its press: pressed, moving (pressed or not), released.
enum class PointerPhase { down, move, up };

namespace gfx {
class TextEngine;
}

inline constexpr double kShakeSeconds = 0.3;
inline constexpr int kMostTubes = 16;  // the extra-tube booster stops here
inline constexpr int kBonusDelayMs = 700;
inline constexpr std::string_view kStuckWord = "No moves left: undo or add a tube";

// Where an arrow key moves the keyboard's ring over the tubes.
enum class KeyStep { left, right, up, down };

struct Shake {
  int i = 0;     // the shaken tube
  double t = 0;  // seconds since it began
};

class BoardController {
 public:
  // `text` draws the floating words; it must outlive the board (none: words are kept and timed
  // but not drawn).
  BoardController(Level level, BoardHost host, bool balls, BoardServices services = {},
                  gfx::TextEngine* text = nullptr);
  ~BoardController();
  BoardController(const BoardController&) = delete;
  BoardController& operator=(const BoardController&) = delete;

  void layout(double W, double H, double top, double bottom);
  // Moves the pour, the shake, the sparks and the words on by dt seconds. A pour that ends
  // here completes its target tube (gold, sparks, a sound), may float the stuck word and tells
  // the host through `changed`.
  void advance(double dt);
  // Draws the whole board as it stands, in logical pixels (the caller has set the canvas'
  // scale). Changes nothing but pixels and the painter's picture caches, so it may run any
  // number of times between two advances.
  void paint(gfx::Canvas& canvas) const;
  // Where the picture changed since the last call (logical pixels): the boxes of the tubes that
  // moved, filled or changed their look, of the stream, sparks and words, old places and new;
  // everything after a layout, a new backdrop or the key hints showing. Call once per frame,
  // after advance: a tap between frames shows in the next frame's damage.
  [[nodiscard]] gfx::Damage takeDamage();
  void pointer(PointerPhase phase, double x, double y);
  bool boost(std::string_view id);
  void bonus(std::function<void()> callback);
  void word(std::string text, bool big = false);

  // ---- Keyboard ----
  // A tap on tube i (0 based), as a tap on its place would be; nothing for a tube not there.
  void tapTube(int i);
  // The ring the arrow keys move over the tubes: left and right go through them in reading
  // order, round at the ends; up and down to the nearest tube of the row above or below. It
  // starts on the selected tube, else on the first.
  void moveKeyFocus(KeyStep step);
  void tapKeyFocused();  // a tap on the tube the ring is on; nothing without a ring
  void dropKeyFocus() { keyFocus_ = -1; }
  [[nodiscard]] std::optional<int> keyFocus() const;
  // Under each of the first ten tubes, the digit key that picks it (1 to 9, then 0).
  void showKeyHints(bool shown) { keyHints_ = shown; }
  [[nodiscard]] bool keyHintsShown() const { return keyHints_; }

  [[nodiscard]] bool busy() const { return anim_.has_value(); }
  [[nodiscard]] int moves() const { return session_.moves(); }
  [[nodiscard]] int score() const { return session_.score(); }
  [[nodiscard]] const std::vector<Goal>& goals() const { return session_.goals(); }
  [[nodiscard]] bool won() const { return session_.won(); }
  [[nodiscard]] int stars() const { return session_.stars(); }

  // ---- Inspection (the shell's tests, headless renders) ----
  [[nodiscard]] const PlaySession& session() const { return session_; }
  [[nodiscard]] bool balls() const { return balls_; }
  [[nodiscard]] const BoardFrame& size() const { return size_; }
  [[nodiscard]] const TubeLayout& places() const { return places_; }
  [[nodiscard]] int sel() const;  // -1 for none
  [[nodiscard]] const std::optional<PourAnim>& anim() const { return anim_; }
  [[nodiscard]] const std::optional<Shake>& shake() const { return shake_; }
  [[nodiscard]] const std::set<int>& done() const { return done_; }
  [[nodiscard]] const std::vector<Spark>& sparks() const { return sparks_; }
  [[nodiscard]] const std::vector<FloatingWord>& words() const { return words_; }
  [[nodiscard]] const std::vector<gfx::Picture>& imgs() const { return imgs_; }
  // The tubes as a paint draws them now, in index order.
  [[nodiscard]] std::vector<TubeDraw> tubeDraws() const;

 private:
  [[nodiscard]] const TubeState& shownTubes() const;
  [[nodiscard]] gfx::Color paletteColor(Colour c) const;
  void tap(gfx::Point p);
  void tapAt(int hit);  // -1: a tap beside every tube
  void paintKeys(gfx::Canvas& canvas, std::span<const TubeDraw> draws) const;
  void advancePour(double dt);
  void endOfPour();
  void playSound(SoundEffect effect, double level = 0) const;
  void notifyChanged() const;

  PlaySession session_;
  BoardHost host_;
  BoardServices services_;
  bool balls_ = false;
  BoardFrame size_;
  TubeLayout places_;
  int sel_ = -1;
  int keyFocus_ = -1;  // the tube the keyboard's ring is on; -1: none
  bool keyHints_ = false;
  std::optional<PourAnim> anim_;
  std::optional<Shake> shake_;
  std::set<int> done_;
  std::vector<gfx::Picture> imgs_;
  std::vector<Spark> sparks_;
  std::vector<FloatingWord> words_;
  std::unique_ptr<BoardPainter> painter_;

  // What the picture showed when damage was last taken.
  struct Shown {
    BoardFrame size;
    TubeLayout places;
    const void* scene = nullptr;  // the backdrop picture's identity
    bool keyHints = false;
    std::optional<int> keyFocus;
    std::vector<TubeDraw> tubes;
    std::vector<gfx::Rect> marks;  // sparks and words
  };
  [[nodiscard]] Shown shownNow() const;
  std::optional<Shown> shown_;
};

}  // namespace pellora
