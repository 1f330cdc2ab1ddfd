// What the real program costs under a private Xvfb, each figure beside what it is held to and,
// for the first frame, beside a baseline measured in the same run on the same machine:
//   first frame      the game against a bare SDL2 and Cairo program showing one frame in a
//                    window of the same size (pellora-bare-frame), as a ratio of medians
//   animating board  CPU seconds per 10 s, game plus X server, while a 14-tube board pours
//                    back and forth without a pause; the game's PSS on that board; and the
//                    gaps between the frames it shows while the tubes move (median and 95th
//                    percentile: 60 frames a second is 16.7 ms)
//   map at rest      CPU seconds per 10 s, game plus X server, on the map with nothing touched
// Each at pixel ratio 1 and 2 (PELLORA_SCALE). CPU times on a loaded machine include time
// the processes spent waiting for nothing but count only what they ran.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/tube_layout.h"
#include "config/game_config.h"
#include "config/screen.h"
#include "game/progress/progression.h"
#include "game/progress/save_record.h"
#include "window_costs.h"

namespace {

using namespace std::chrono_literals;
namespace e2e = pellora::e2e;
using namespace pellora::bench;

constexpr std::size_t kBoardTubes = 14;
constexpr auto kMeasured = 10s;

int ratioOf(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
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

void reportCpu(benchmark::State& state, const CpuUse& use, double target) {
  state.counters["cpu_s_game"] = use.game;
  state.counters["cpu_s_xserver"] = use.server;
  state.counters["cpu_s_per_10s"] = use.game + use.server;
  state.counters["target_cpu_s"] = target;
}

// (a) Process start to first frame presented, the game against the bare program, both in a
// window of the same device size, taken in turns so that both see the same machine.
void BM_FirstFrameAgainstBare(benchmark::State& state) {
  const int ratio = ratioOf(state);
  e2e::VirtualDisplay screen(kScreenWidth, kScreenHeight);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const fs::path data = quietData("pellora-bench-first-frame", std::nullopt);
  auto env = programEnvironment(screen, data, ratio);
  env.emplace("PELLORA_EXIT_AFTER_FIRST_FRAME", "1");
  auto timed = [&](const std::vector<std::string>& argv) -> std::optional<double> {
    const auto start = std::chrono::steady_clock::now();
    e2e::Child child(argv, env);
    const int status = child.wait();
    if (status != 0) return std::nullopt;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  const std::vector<std::string> bare = {PELLORA_BARE_PROGRAM, std::to_string(kWindowWidth * ratio),
                                         std::to_string(kWindowHeight * ratio)};
  std::vector<double> bareMs, gameMs;
  for (auto _ : state) {
    const std::optional<double> b = timed(bare);
    const std::optional<double> g = timed({PELLORA_PROGRAM});
    if (!b || !g) {
      state.SkipWithError("a program did not present its frame");
      return;
    }
    bareMs.push_back(*b);
    gameMs.push_back(*g);
    state.SetIterationTime(*g / 1000.0);
  }
  state.counters["bare_ms"] = median(bareMs);
  state.counters["game_ms"] = median(gameMs);
  state.counters["ratio"] = median(gameMs) / median(bareMs);
  state.counters["target_ratio"] = 1.2;
  state.SetLabel("medians, ratio " + std::to_string(ratio));
}
BENCHMARK(BM_FirstFrameAgainstBare)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// (b) and (c) A 14-tube board pouring without a pause: the top of one full tube into an empty
// one, then that back and forth between the two empty tubes, a tap pair every 0.8 s (a pour
// takes 0.75 s). CPU over 10 s, then the game's PSS on the board.
void BM_AnimatingBoard(benchmark::State& state) {
  const int ratio = ratioOf(state);
  e2e::VirtualDisplay screen(kScreenWidth, kScreenHeight);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const pellora::Level level = boardLevel();
  std::vector<int> empties;
  for (std::size_t i = 0; i < level.tubes.size(); ++i)
    if (level.tubes[i].empty()) empties.push_back(static_cast<int>(i));
  if (level.tubes.size() < kBoardTubes || empties.size() < 2 || empties.front() == 0) {
    state.SkipWithError("no level with 14 tubes and two empty ones");
    return;
  }
  const pellora::TubeLayout places =
      pellora::placeTubes(static_cast<int>(level.tubes.size()), false,
                          {kWindowWidth, kWindowHeight, pellora::kTopBand, pellora::kBottomBand});
  const fs::path data = quietData("pellora-bench-board", level.n);
  const fs::path frames = data / "frames.log";
  for (auto _ : state) {
    RunningGame game(screen, data, ratio, {{"PELLORA_FRAME_LOG", frames.string()}});
    if (!game.shown()) {
      state.SkipWithError("no window");
      return;
    }
    auto tap = [&](int tube) {
      game.click(places.pos[tube].x, places.pos[tube].y - places.th / 2);
    };
    auto pour = [&](int from, int to) {
      tap(from);
      tap(to);
    };
    std::this_thread::sleep_for(2500ms);  // splash gone, pictures decoded
    game.click(kPlayLevelX, kPlayLevelY);
    std::this_thread::sleep_for(800ms);
    game.click(kCardPlayX, kCardPlayY);
    std::this_thread::sleep_for(1500ms);  // the board is in
    pour(0, empties[0]);
    std::this_thread::sleep_for(800ms);
    int pours = 0;
    const double measuredFrom = steadyMicros();
    const CpuUse use = cpuDuring(game.pid(), screen.serverPid(), [&] {
      const auto end = std::chrono::steady_clock::now() + kMeasured;
      // The next pour as soon as the last one has settled: taps during a pour are not taken.
      for (int from = 0; std::chrono::steady_clock::now() < end; from = 1 - from, ++pours) {
        pour(empties[from], empties[1 - from]);
        waitUntilStill(frames);
      }
    });
    reportCpu(state, use, ratio == 1 ? 0.5 : 1.0);
    state.counters["pours"] = pours;
    const FramePace pace = framePace(frames, measuredFrom, steadyMicros());
    state.counters["frame_ms_median"] = pace.medianMs;
    state.counters["frame_ms_p95"] = pace.p95Ms;
    state.counters["frames_moving"] = static_cast<double>(pace.frames);
    state.counters["pss_MB"] = pssMegabytes(game.pid());
    state.counters["target_pss_MB"] = ratio == 2 ? 70 : 0;
  }
  std::ostringstream label;
  label << level.tubes.size() << " tubes, level " << level.n << ", 1100x800 at ratio " << ratio;
  state.SetLabel(label.str());
}
BENCHMARK(BM_AnimatingBoard)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// (b) The map with nothing touched: its current node pulses, nothing else moves.
void BM_MapAtRest(benchmark::State& state) {
  const int ratio = ratioOf(state);
  e2e::VirtualDisplay screen(kScreenWidth, kScreenHeight);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const fs::path data = quietData("pellora-bench-map", std::nullopt);
  for (auto _ : state) {
    RunningGame game(screen, data, ratio);
    if (!game.shown()) {
      state.SkipWithError("no window");
      return;
    }
    std::this_thread::sleep_for(3000ms);  // splash gone, pictures decoded: settled
    const CpuUse use =
        cpuDuring(game.pid(), screen.serverPid(), [] { std::this_thread::sleep_for(kMeasured); });
    reportCpu(state, use, 0.05);
    state.counters["pss_MB"] = pssMegabytes(game.pid());
  }
  state.SetLabel("1100x800 at ratio " + std::to_string(ratio));
}
BENCHMARK(BM_MapAtRest)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
