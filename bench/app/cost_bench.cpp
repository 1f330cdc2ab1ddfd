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
#include "platform/store/sqlite_store.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
namespace e2e = pellora::e2e;
namespace fs = std::filesystem;

// Large enough for the window at ratio 2 (2200 x 1600).
constexpr int kScreenWidth = 2560, kScreenHeight = 1800;
constexpr int kWindowWidth = 1100, kWindowHeight = 800;
constexpr int kPlayLevelX = 485, kPlayLevelY = 758;  // "Play level N" on the map HUD
constexpr int kCardPlayX = 550, kCardPlayY = 489;    // "Play" on the level card
constexpr std::size_t kBoardTubes = 14;
constexpr auto kMeasured = 10s;

int ratioOf(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

std::map<std::string, std::string> programEnvironment(const e2e::VirtualDisplay& screen,
                                                      const fs::path& data, int ratio) {
  std::map<std::string, std::string> env = {{"DISPLAY", screen.name()},
                                            {"PELLORA_DATA_DIR", data.string()},
                                            {"PELLORA_SCALE", std::to_string(ratio)},
                                            {"PELLORA_AUTOMATION", "1"},
                                            {"SDL_AUDIODRIVER", "dummy"}};
  if (const char* path = std::getenv("PATH")) env["PATH"] = path;
  if (const char* home = std::getenv("HOME")) env["HOME"] = home;
  return env;
}

// CPU seconds of a process so far: the sum of its threads' time on a processor in
// nanoseconds (/proc/PID/task/*/schedstat), where the kernel keeps it; otherwise user plus
// system time in clock ticks, 10 ms apiece, too coarse for the map at rest. A thread that ends
// between two readings takes its nanoseconds with it: the programs measured keep theirs.
double cpuSeconds(pid_t pid) {
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  long long nanoseconds = 0;
  bool any = false;
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long onCpu = 0;
    if (schedstat >> onCpu) {
      nanoseconds += onCpu;
      any = true;
    }
  }
  if (any) return static_cast<double>(nanoseconds) / 1e9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), {});
  if (text.empty()) return 0;
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Proportional set size in megabytes: the process's own pages plus its share of shared ones.
double pssMegabytes(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("Pss:")) return std::strtod(line.c_str() + 4, nullptr) / 1024.0;
  }
  return -1;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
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

// A data folder whose store keeps the map quiet (no daily gift over it, no particles) and,
// when `top` is given, has the player at that level.
fs::path quietData(const std::string& name, std::optional<int> top) {
  const fs::path data = fs::temp_directory_path() / name;
  fs::remove_all(data);
  fs::create_directories(data);
  const auto store = pellora::openStoreIn(data);
  static_cast<void>(store->set("pellora.debug", "1"));
  static_cast<void>(store->set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})"));
  if (top) {
    pellora::SaveRecord record = pellora::SaveRecord::defaults(pellora::boosters());
    record.top = *top;
    static_cast<void>(store->set("pellora.save.v1", record.serialize()));
  }
  return data;
}

std::map<std::string, std::string> withMore(const e2e::VirtualDisplay& screen, const fs::path& data,
                                            int ratio,
                                            const std::map<std::string, std::string>& more) {
  auto env = programEnvironment(screen, data, ratio);
  env.insert(more.begin(), more.end());
  return env;
}

// Frame rate while something moves, from the moments the game showed its frames (one per
// line, in microseconds): gaps over 100 ms are pauses between pours, not frames.
struct FramePace {
  double medianMs = 0, p95Ms = 0;
  std::size_t frames = 0;
};
FramePace framePace(const fs::path& log, double fromUs, double toUs) {
  std::ifstream in(log);
  std::vector<double> moments;
  for (double us = 0; in >> us;)
    if (us >= fromUs && us <= toUs) moments.push_back(us);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < moments.size(); ++i) {
    const double ms = (moments[i] - moments[i - 1]) / 1000.0;
    if (ms < 100) gaps.push_back(ms);
  }
  if (gaps.empty()) return {};
  std::sort(gaps.begin(), gaps.end());
  return {gaps[gaps.size() / 2], gaps[std::min(gaps.size() - 1, gaps.size() * 95 / 100)],
          gaps.size()};
}

// Waits until the game has shown frames and then none for 450 ms (at most 3 s): a pour has
// still moments of up to about 370 ms between its steps.
void waitUntilStill(const fs::path& log) {
  const auto start = std::chrono::steady_clock::now();
  std::error_code ignored;
  std::uintmax_t size = fs::file_size(log, ignored);
  auto changedAt = start;
  bool moved = false;
  while (std::chrono::steady_clock::now() - start < 3s) {
    std::this_thread::sleep_for(10ms);
    const std::uintmax_t now = fs::file_size(log, ignored);
    if (now != size) {
      size = now;
      changedAt = std::chrono::steady_clock::now();
      moved = true;
    } else if (moved && std::chrono::steady_clock::now() - changedAt > 450ms) {
      return;
    }
  }
}

double steadyMicros() {
  return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
}

// The program running in its window, with clicks at logical positions.
class RunningGame {
 public:
  RunningGame(const e2e::VirtualDisplay& screen, const fs::path& data, int ratio,
              const std::map<std::string, std::string>& more = {})
      : screen_(screen),
        ratio_(ratio),
        game_({PELLORA_PROGRAM}, withMore(screen, data, ratio, more)) {
    if (e2e::waitFor([&] { return (window_ = e2e::findWindow(screen.x(), "pellora")).has_value(); },
                     30s)) {
      where_ = e2e::geometryOf(screen.x(), *window_);
    }
  }
  ~RunningGame() {
    if (window_) {
      e2e::requestClose(screen_.x(), *window_);
      game_.waitExit(10s);
    }
  }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  [[nodiscard]] bool shown() const { return window_.has_value(); }
  [[nodiscard]] pid_t pid() const { return game_.pid(); }
  [[nodiscard]] const e2e::Geometry& where() const { return where_; }

  void click(double x, double y) const {
    // Not --sync: that waits for the pointer to move, forever when it is there already; the
    // server takes the move and the click in order anyway.
    e2e::Child xdotool(
        {"xdotool", "mousemove", std::to_string(where_.x + static_cast<int>(x * ratio_)),
         std::to_string(where_.y + static_cast<int>(y * ratio_)), "click", "1"},
        {{"DISPLAY", screen_.name()}, {"PATH", std::getenv("PATH")}});
    xdotool.waitExit(10s);
  }

 private:
  const e2e::VirtualDisplay& screen_;
  int ratio_;
  e2e::Child game_;
  std::optional<Window> window_;
  e2e::Geometry where_;
};

// CPU seconds of the game and of the X server while `during` runs.
struct CpuUse {
  double game = 0, server = 0;
};
template <typename Work>
CpuUse cpuDuring(pid_t game, pid_t server, Work during) {
  const double gameBefore = cpuSeconds(game), serverBefore = cpuSeconds(server);
  during();
  return {cpuSeconds(game) - gameBefore, cpuSeconds(server) - serverBefore};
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
