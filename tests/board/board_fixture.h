// Shared pieces of the board tests: a host that records what the board asks of it, small
// levels to play by hand, and helpers to tap tubes and run frames on virtual time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/board_controller.h"
#include "board/board_host.h"
#include "config/game_config.h"
#include "core/level.h"
#include "gfx/canvas.h"

namespace pellora::testing {

// What the board asked of its host, in order.
struct HostLog {
  std::vector<std::pair<std::string, double>> sounds;
  int changed = 0;

  [[nodiscard]] std::vector<std::string> soundNames() const {
    std::vector<std::string> names;
    for (const auto& s : sounds)
      names.push_back(s.first);
    return names;
  }
};

// Timers on virtual time: run() fires what is due.
struct FakeTimers {
  struct Pending {
    long long due;
    std::function<void()> fn;
  };
  long long now = 0;
  std::vector<Pending> pending;

  SetTimeout adapter() {
    return [this](int ms, std::function<void()> fn) {
      pending.push_back({now + ms, std::move(fn)});
    };
  }
  void advance(long long ms) {
    now += ms;
    std::vector<Pending> due;
    std::erase_if(pending, [&](Pending& p) {
      if (p.due > now) return false;
      due.push_back(std::move(p));
      return true;
    });
    for (Pending& p : due)
      p.fn();
  }
};

// A level from tubes written out; the goal asks for every colour sorted.
inline Level levelOf(TubeState tubes, int colours, int moves = 30) {
  Level level;
  level.n = 1;
  level.colors = colours;
  level.tubes = std::move(tubes);
  level.moves = moves;
  level.goals = {Goal{"sort", colours, 0}};
  level.stars = {1000, 1800, 2400};
  return level;
}

// Two colours, two empty tubes.
inline Level twoColours(int moves = 30) {
  return levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, 2, moves);
}

// A host for a look whose callbacks write into `log`; no pictures.
inline BoardHost recordingHost(HostLog& log, std::string_view lookId = "sort") {
  BoardHost host = hostForLook(*findLook(lookId));
  host.changed = [&log] { ++log.changed; };
  host.sound = [&log](SoundEffect effect, double level) {
    log.sounds.emplace_back(soundEffectName(effect), level);
  };
  return host;
}

// Sparks fly at the angles of a fixed sequence, so runs repeat.
inline std::function<double()> fixedRandom() {
  return [i = 0]() mutable { return ((i++ * 37) % 100) / 100.0; };
}

// Services with a fixed spark sequence and a comma separator; delayed calls run at once.
inline BoardServices testServices() {
  BoardServices services;
  services.random = fixedRandom();
  services.thousandsSeparator = [] { return std::string(","); };
  return services;
}

// The middle of tube k's glass at its resting place.
inline gfx::Point tubeCentre(const BoardController& board, int k) {
  const gfx::Point rest = board.places().pos.at(k);
  return {rest.x, rest.y - board.places().th / 2};
}

inline void tapTube(BoardController& board, int k) {
  const gfx::Point p = tubeCentre(board, k);
  board.pointer(PointerPhase::down, p.x, p.y);
}

// One frame as the frame loop runs it: the board advances by dt, then paints.
inline void frame(BoardController& board, gfx::Canvas& canvas, double dt) {
  board.advance(dt);
  board.paint(canvas);
}

// Frames until the pour animation is over (at most 2 s).
inline void finishPour(BoardController& board, gfx::Canvas& canvas) {
  for (int i = 0; i < 40 && board.busy(); ++i)
    frame(board, canvas, 0.05);
}

inline constexpr int kSpace = -1;  // a tap on empty space, above every tube

// A Water board in a 1280 by 720 window with the shell's bands, a recording host and timers on
// virtual time. Frames go to a tiny canvas: what is drawn is checked by the render tests.
struct TestBoard {
  HostLog log;
  FakeTimers timers;
  std::unique_ptr<BoardController> board;
  gfx::Canvas canvas = gfx::Canvas::image(8, 8);

  explicit TestBoard(Level level, std::string separator = ",") {
    BoardServices services = testServices();
    services.setTimeout = timers.adapter();
    services.thousandsSeparator = [separator] { return separator; };
    board = std::make_unique<BoardController>(std::move(level), recordingHost(log), false,
                                              std::move(services));
    board->layout(1280, 720, 134, 84);
  }
  BoardController* operator->() { return board.get(); }
  BoardController& operator*() { return *board; }

  void tap(int k) {
    if (k == kSpace)
      board->pointer(PointerPhase::down, 640, 40);
    else
      tapTube(*board, k);
  }
  void startPour(int a, int b) {
    tap(a);
    tap(b);
  }
  void pour(int a, int b) {
    startPour(a, b);
    finishPour(*board, canvas);
  }
  // Frames of 0.05 s and one shorter one, to land exactly on `seconds` from now.
  void runTo(double seconds) {
    double t = 0;
    while (t + 0.05 <= seconds + 1e-12) {
      frame(*board, canvas, 0.05);
      t += 0.05;
    }
    if (seconds - t > 1e-12) frame(*board, canvas, seconds - t);
  }
};

}  // namespace pellora::testing
