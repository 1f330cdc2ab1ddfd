// What falling particles and a moving pointer cost the real program, beside a bare SDL2 and
// Cairo program of ours doing the particles the cheap way (pellora-bare-particles: a still
// background kept as one picture; each frame puts back the particles' old boxes from it, draws
// them and presents only those boxes), all measured in one run under a private Xvfb at
// 1100 × 800, at pixel ratio 1 or 2 (PELLORA_SCALE). Each row is CPU seconds of the program
// plus the X server over the same span (10 s):
//   bare particles       the bare program with as many particles as the game's window holds
//   bare window, pointer the bare program with none, only taking events, while the pointer
//                        moves over it as below (what the server and SDL cost for that alone)
//   map at rest, off     the map, effects off, nothing touched
//   map at rest, winter  the map with the winter effect chosen
//   board, winter        a 14-tube board at rest with the winter effect
//   map, pointer         effects off, the pointer moving 30 times a second, no button held
//   board at rest, off   the same board, effects off
//   board, pointer       effects off, the pointer moving over the tubes likewise
// and the gaps between the frames shown while the particles fall on the map and in the bare
// program (median and 95th percentile: 60 frames a second is 16.7 ms). Held to: the winter map and
// board at most 1.2 times the bare program, the moving pointer at most 1.2 times the same screen at
// rest; since the X server and SDL alone cost more for a moving pointer than the map at rest does,
// the pointer rows are also given against the bare window with the pointer moving. The game's music
// is off (the player's setting): its synthesis costs the same whatever is drawn, and the bare
// program plays none. The machine is shared: run it more than once and read the ratios, whose rows
// ran side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "config/game_config.h"
#include "game/progress/progression.h"
#include "meta/fx/particles.h"
#include "window_costs.h"

namespace {

using namespace std::chrono_literals;
namespace e2e = pellora::e2e;
using namespace pellora::bench;

constexpr std::size_t kBoardTubes = 14;
constexpr double kGoal = 1.2;

// The measured span: 10 s, or PELLORA_BENCH_SPAN seconds.
std::chrono::milliseconds span() {
  const char* text = std::getenv("PELLORA_BENCH_SPAN");
  const int seconds = text != nullptr ? std::atoi(text) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 10);
}

// The first level of the Water look with `kBoardTubes` tubes.
pellora::Level boardLevel() {
  const pellora::Look& look = pellora::resolveLook("sort");
  for (int n = 1; n < 1000; ++n) {
    pellora::Level level = pellora::levelFor(n, look);
    if (level.tubes.size() >= kBoardTubes) return level;
  }
  return pellora::levelFor(1, look);
}

// Into the level the player stands at: its card from the map HUD, then "Play".
void enterBoard(const RunningGame& game) {
  game.click(kPlayLevelX, kPlayLevelY);
  std::this_thread::sleep_for(800ms);
  game.click(kCardPlayX, kCardPlayY);
  std::this_thread::sleep_for(1500ms);  // the board is in, the card gone
}

// The pointer going round a circle about (x, y) (logical pixels of a window at `where`) 30
// times a second for the span, no button held: the server's own warp, no process started.
void circlePointer(Display* display, const e2e::Geometry& where, int ratio, double x, double y) {
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + span();
  auto next = start;
  for (int step = 0; next < end; ++step) {
    const double angle = step * 0.21;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0,
                 where.x + static_cast<int>((x + 120 * std::cos(angle)) * ratio),
                 where.y + static_cast<int>((y + 90 * std::sin(angle)) * ratio));
    XFlush(display);
    next += std::chrono::microseconds(33333);
    std::this_thread::sleep_until(next);
  }
}
void circlePointer(const RunningGame& game, const e2e::VirtualDisplay& screen, int ratio, double x,
                   double y) {
  circlePointer(screen.x(), game.where(), ratio, x, y);
}

void idle() {
  std::this_thread::sleep_for(span());
}

struct Rows {
  CpuUse bare, barePointer, mapOff, mapWinter, boardWinter, mapPointer, boardOff, boardPointer;
  FramePace pace, barePace;
};

// A cell of the table: the sum, then the program's and the X server's parts.
std::string cell(const CpuUse& use) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f (%.2f + %.2f)", use.total(), use.game, use.server);
  return text;
}

Rows measureOnce(const e2e::VirtualDisplay& screen, int ratio, const pellora::Level& level) {
  Rows rows;
  const pid_t server = screen.serverPid();
  {
    const int count = pellora::meta::particleCount("snow", kWindowWidth, kWindowHeight);
    const fs::path data = quietData("pellora-bench-bare-particles", std::nullopt);
    const fs::path frames = data / "frames.log";
    auto env = programEnvironment(screen, data, ratio);
    env["PELLORA_FRAME_LOG"] = frames.string();
    e2e::Child bare(
        {PELLORA_BARE_PARTICLES, std::to_string(kWindowWidth), std::to_string(kWindowHeight),
         std::to_string(ratio), std::to_string(count), "0"},
        env);
    std::this_thread::sleep_for(1500ms);  // the window is up and its first frame shown
    const double from = steadyMicros();
    rows.bare = cpuDuring(bare.pid(), server, idle);
    rows.barePace = framePace(frames, from, steadyMicros());
  }
  {
    const fs::path data = quietData("pellora-bench-bare-window", std::nullopt);
    e2e::Child bare({PELLORA_BARE_PARTICLES, std::to_string(kWindowWidth),
                     std::to_string(kWindowHeight), std::to_string(ratio), "0", "0"},
                    programEnvironment(screen, data, ratio));
    std::optional<Window> window;
    e2e::waitFor(
        [&] {
          return (window = e2e::findWindow(screen.x(), "pellora-bare-particles")).has_value();
        },
        10s);
    std::this_thread::sleep_for(500ms);
    if (window) {
      const e2e::Geometry where = e2e::geometryOf(screen.x(), *window);
      rows.barePointer = cpuDuring(bare.pid(), server, [&] {
        circlePointer(screen.x(), where, ratio, kWindowWidth / 2.0, kWindowHeight / 2.0);
      });
    }
  }
  {
    const fs::path data = quietData("pellora-bench-winter", level.n, kWinterEffect, false);
    const fs::path frames = data / "frames.log";
    RunningGame game(screen, data, ratio, {{"PELLORA_FRAME_LOG", frames.string()}});
    if (!game.shown()) return {};
    std::this_thread::sleep_for(3000ms);  // splash gone, pictures decoded: settled
    const double from = steadyMicros();
    rows.mapWinter = cpuDuring(game.pid(), server, idle);
    rows.pace = framePace(frames, from, steadyMicros());
    enterBoard(game);
    rows.boardWinter = cpuDuring(game.pid(), server, idle);
  }
  {
    const fs::path data = quietData("pellora-bench-still", level.n, kEffectsOff, false);
    RunningGame game(screen, data, ratio);
    if (!game.shown()) return {};
    std::this_thread::sleep_for(3000ms);
    rows.mapOff = cpuDuring(game.pid(), server, idle);
    rows.mapPointer = cpuDuring(game.pid(), server, [&] {
      circlePointer(game, screen, ratio, kWindowWidth / 2.0, kWindowHeight / 2.0 - 60);
    });
    enterBoard(game);
    rows.boardOff = cpuDuring(game.pid(), server, idle);
    rows.boardPointer = cpuDuring(game.pid(), server, [&] {
      circlePointer(game, screen, ratio, kWindowWidth / 2.0, kWindowHeight / 2.0);
    });
  }
  return rows;
}

void BM_ParticlesAndPointer(benchmark::State& state) {
  const int ratio = static_cast<int>(state.range(0));
  e2e::VirtualDisplay screen(kScreenWidth, kScreenHeight);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const pellora::Level level = boardLevel();
  Rows rows;
  for (auto _ : state) {
    rows = measureOnce(screen, ratio, level);
    if (rows.mapWinter.total() <= 0) {
      state.SkipWithError("no window");
      return;
    }
  }
  const auto count = [&](const std::string& name, const CpuUse& use) {
    state.counters[name] = use.total();
    state.counters[name + "_game"] = use.game;
    state.counters[name + "_xserver"] = use.server;
  };
  count("bare", rows.bare);
  count("bare_pointer", rows.barePointer);
  count("map_off", rows.mapOff);
  count("map_winter", rows.mapWinter);
  count("board_winter", rows.boardWinter);
  count("map_pointer", rows.mapPointer);
  count("board_off", rows.boardOff);
  count("board_pointer", rows.boardPointer);
  const double mapWinterToBare = rows.mapWinter.total() / rows.bare.total();
  const double boardWinterToBare = rows.boardWinter.total() / rows.bare.total();
  const double mapPointerToRest = rows.mapPointer.total() / rows.mapOff.total();
  const double boardPointerToRest = rows.boardPointer.total() / rows.boardOff.total();
  state.counters["map_winter_x_bare"] = mapWinterToBare;
  state.counters["board_winter_x_bare"] = boardWinterToBare;
  state.counters["map_pointer_x_rest"] = mapPointerToRest;
  state.counters["board_pointer_x_rest"] = boardPointerToRest;
  const double mapPointerToBare = rows.mapPointer.total() / rows.barePointer.total();
  const double boardPointerToBare = rows.boardPointer.total() / rows.barePointer.total();
  state.counters["map_pointer_x_bare"] = mapPointerToBare;
  state.counters["board_pointer_x_bare"] = boardPointerToBare;
  state.counters["frame_ms_median"] = rows.pace.medianMs;
  state.counters["frame_ms_p95"] = rows.pace.p95Ms;
  state.counters["bare_frame_ms_median"] = rows.barePace.medianMs;
  state.counters["bare_frame_ms_p95"] = rows.barePace.p95Ms;
  state.SetLabel("1100x800 at ratio " + std::to_string(ratio) + ", CPU s per " +
                 std::to_string(span().count() / 1000) + " s, game + X server");
  // The table, as read in a report.
  std::printf(
      "\nratio %d, CPU s of program + X server per %lld s (program + X server)\n"
      "| state | pellora | bare | ratio |\n| --- | --- | --- | --- |\n"
      "| a window of the bare program's, pointer moving | | %s | |\n"
      "| map at rest, effect off | %s | | |\n"
      "| map at rest, winter | %s | %s | %.2fx bare |\n"
      "| board at rest, winter | %s | %s | %.2fx bare |\n"
      "| map, pointer moving, effect off | %s | | %.2fx rest, %.2fx bare window |\n"
      "| board at rest, effect off | %s | | |\n"
      "| board, pointer moving, effect off | %s | | %.2fx rest, %.2fx bare window |\n"
      "frames while particles fall on the map: median %.1f ms, 95th percentile %.1f ms "
      "(%zu gaps); the bare program's: median %.1f ms, 95th percentile %.1f ms; goal %.1fx\n\n",
      ratio, static_cast<long long>(span().count() / 1000), cell(rows.barePointer).c_str(),
      cell(rows.mapOff).c_str(), cell(rows.mapWinter).c_str(), cell(rows.bare).c_str(),
      mapWinterToBare, cell(rows.boardWinter).c_str(), cell(rows.bare).c_str(), boardWinterToBare,
      cell(rows.mapPointer).c_str(), mapPointerToRest, mapPointerToBare,
      cell(rows.boardOff).c_str(), cell(rows.boardPointer).c_str(), boardPointerToRest,
      boardPointerToBare, rows.pace.medianMs, rows.pace.p95Ms, rows.pace.frames,
      rows.barePace.medianMs, rows.barePace.p95Ms, kGoal);
  std::fflush(stdout);
}
BENCHMARK(BM_ParticlesAndPointer)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
