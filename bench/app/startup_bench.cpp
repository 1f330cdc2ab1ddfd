// The real program under a private Xvfb: process start to first frame presented, resident
// memory after start-up, CPU while nothing changes, and the cost of presenting one frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/boot/boot.h"
#include "app/window/window_loop.h"
#include "gfx/text.h"
#include "platform/store/key_value_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/time/clock.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
namespace e2e = pellora::e2e;

// Measures the real program from outside and, in the last benchmark, its frame path from inside
// this process. Each benchmark first starts its own virtual display and skips with an error if
// that is not ready. The first three launch the program as a child with an environment built here,
// then time it until it exits or sample its /proc entries around a sleep. The last one opens a
// window directly and drives the boot object frame by frame.
std::map<std::string, std::string> programEnvironment(const std::string& display) {
  const std::string data = (std::filesystem::temp_directory_path() / "pellora-bench-data").string();
  // A fixed folder, so repeated starts use the same one; BM_ParticlesOverIdleMapCpu replaces it
  // with its own.
  std::map<std::string, std::string> env = {{"DISPLAY", display}, {"PELLORA_DATA_DIR", data}};
  e2e::addTestSettings(env);
  if (const char* path = std::getenv("PATH")) env["PATH"] = path;
  if (const char* home = std::getenv("HOME")) env["HOME"] = home;
  return env;
}

// Scans the status file line by line; -1 means the file could not be read or has no such line.
long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // Skips the six characters of the label; strtol passes over the blanks and stops at the unit,
    // so "VmRSS:  204800 kB" gives 204800.
    if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// User plus system CPU time of the process, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The second field is the program name in parentheses and may itself hold spaces or parentheses,
  // so splitting starts after the last ")" and the space behind it.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  // Counting starts at 3 because the pid and the name were cut off above; fields 14 and 15 are
  // then user and system time.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) {
      system = std::stol(field);
      break;
    }
  }
  return user + system;
}

void BM_StartToFirstFramePresented(benchmark::State& state) {
  e2e::VirtualDisplay screen(1920, 1080);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  auto env = programEnvironment(screen.name());
  // The wait below relies on the program ending by itself, as nothing here closes its window.
  env.emplace("PELLORA_EXIT_AFTER_FIRST_FRAME", "1");
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    e2e::Child game({PELLORA_PROGRAM}, env);
    const int status = game.wait();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 0) {
      state.SkipWithError("the program did not present a frame");
      return;
    }
    // Includes the process's own exit: an upper bound of start to first frame.
    state.SetIterationTime(took.count());
  }
}
// Manual time makes the library report the value given to SetIterationTime, which is taken before
// the child object is destroyed.
BENCHMARK(BM_StartToFirstFramePresented)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_MemoryAndIdleCpu(benchmark::State& state) {
  e2e::VirtualDisplay screen(1920, 1080);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  for (auto _ : state) {
    e2e::Child game({PELLORA_PROGRAM}, programEnvironment(screen.name()));
    std::optional<Window> window;
    // The lambda stores the window it finds, so the same poll that ends the wait also supplies the
    // handle for the close request.
    if (!e2e::waitFor([&] { return (window = e2e::findWindow(screen.x(), "pellora")).has_value(); },
                      30s)) {
      state.SkipWithError("no window");
      return;
    }
    std::this_thread::sleep_for(2500ms);  // splash gone, pictures decoded: settled
    state.counters["rss_MB"] = static_cast<double>(residentKb(game.pid())) / 1024.0;
    const long before = cpuTicks(game.pid());
    const auto idleFor = 5s;
    std::this_thread::sleep_for(idleFor);
    const double seconds = std::chrono::duration<double>(idleFor).count();
    // Share of one core: with 100 ticks per second, 25 ticks over 5 s are 0.25 s of CPU, or 5
    // percent. Several busy threads can exceed 100.
    state.counters["idle_cpu_percent"] =
        100.0 * static_cast<double>(cpuTicks(game.pid()) - before) / sysconf(_SC_CLK_TCK) / seconds;
    e2e::requestClose(screen.x(), *window);
    game.waitExit(10s);
  }
}
// One iteration, since each sleeps 7.5 s; the results are the counters, not the reported time.
BENCHMARK(BM_MemoryAndIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

// The real program on its map with nothing touched, the season's particles falling (Arg 1,
// the winter effect chosen in the meta record) or effects off (Arg 0): CPU seconds over 10 s.
void BM_ParticlesOverIdleMapCpu(benchmark::State& state) {
  e2e::VirtualDisplay screen(1920, 1080);
  if (!screen.ready()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const bool falling = state.range(0) == 1;
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     (falling ? "pellora-bench-fx" : "pellora-bench-nofx");
  // Emptied first, so records left by an earlier run cannot change what the map shows.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    // The enclosing braces end this handle's life before the game starts on the same folder.
    const auto store = pellora::openStoreIn(data);
    const char* record =
        falling ? R"({"v":1,"inv":["fx-winter"],"fx":"fx-winter"})" : R"({"v":1,"fx":"off"})";
    static_cast<void>(store->set("brenvo.bm.pellora", record));
    static_cast<void>(store->set("pellora.debug", "1"));  // no daily panel over the map
  }
  auto env = programEnvironment(screen.name());
  // Assigned rather than emplaced, because programEnvironment has already set this key and emplace
  // would keep the old value.
  env["PELLORA_DATA_DIR"] = data.string();
  for (auto _ : state) {
    e2e::Child game({PELLORA_PROGRAM}, env);
    std::optional<Window> window;
    if (!e2e::waitFor([&] { return (window = e2e::findWindow(screen.x(), "pellora")).has_value(); },
                      30s)) {
      state.SkipWithError("no window");
      return;
    }
    std::this_thread::sleep_for(2500ms);  // splash gone, pictures decoded: settled
    const long before = cpuTicks(game.pid());
    const auto idleFor = 10s;
    std::this_thread::sleep_for(idleFor);
    // For example, 150 ticks at 100 per second are 1.5 CPU seconds, which over 10 s makes 15
    // percent.
    const double cpu = static_cast<double>(cpuTicks(game.pid()) - before) / sysconf(_SC_CLK_TCK);
    state.counters["cpu_seconds"] = cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / std::chrono::duration<double>(idleFor).count();
    e2e::requestClose(screen.x(), *window);
    game.waitExit(10s);
  }
  state.SetLabel(falling ? "winter effect, 1100x800 at ratio 1" : "effects off");
}
// The run with Arg 0 is the baseline; the difference to Arg 1 is what the falling particles cost.
BENCHMARK(BM_ParticlesOverIdleMapCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// One frame composed straight into the window's pixels and shown, in this process.
void BM_PresentFrame(benchmark::State& state) {
  e2e::VirtualDisplay screen(1920, 1080);
  // Here the window belongs to this process, so DISPLAY must be set before SDL opens it.
  if (!screen.ready() || ::setenv("DISPLAY", screen.name().c_str(), 1) != 0) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  pellora::SdlWindow::Opened opened =
      pellora::SdlWindow::open({"pellora", 1100, 800, 360, 520, 0x131824, true, {}});
  if (!opened.window) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  const pellora::SteadyClock clock;
  pellora::MemoryStore store;
  const pellora::AssetStore assets = pellora::embeddedAssets();
  const auto text = pellora::gfx::TextEngine::create(assets);
  const pellora::app::WindowViewport viewport(*opened.window);
  // Declared last, so it is destroyed before the store, clock, assets, text engine and viewport it
  // was given.
  pellora::app::Boot boot({store, clock, assets, *text, viewport}, {});
  // Runs once outside the loop, so start-up work done in this call is not part of the frame time.
  boot.start();
  for (auto _ : state) {
    boot.frame();
    pellora::app::presentFrame(*opened.window, boot);
  }
  state.SetLabel("1100x800, splash over the surface");
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond);

}  // namespace
