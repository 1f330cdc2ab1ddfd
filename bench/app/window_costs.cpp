#include "window_costs.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/game_config.h"
#include "game/progress/progression.h"
#include "game/progress/save_record.h"
#include "platform/store/sqlite_store.h"

namespace pellora::bench {

using namespace std::chrono_literals;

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

fs::path quietData(const std::string& name, std::optional<int> top, const std::string& meta,
                   bool music) {
  const fs::path data = fs::temp_directory_path() / name;
  fs::remove_all(data);
  fs::create_directories(data);
  const auto store = pellora::openStoreIn(data);
  static_cast<void>(store->set("pellora.debug", "1"));
  static_cast<void>(store->set("brenvo.bm.pellora", meta));
  if (top) {
    pellora::SaveRecord record = pellora::SaveRecord::defaults(pellora::boosters());
    record.top = *top;
    record.settings.music = music;
    static_cast<void>(store->set("pellora.save.v1", record.serialize()));
  }
  return data;
}

namespace {

std::map<std::string, std::string> withMore(const e2e::VirtualDisplay& screen, const fs::path& data,
                                            int ratio,
                                            const std::map<std::string, std::string>& more) {
  auto env = programEnvironment(screen, data, ratio);
  env.insert(more.begin(), more.end());
  return env;
}

}  // namespace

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

RunningGame::RunningGame(const e2e::VirtualDisplay& screen, const fs::path& data, int ratio,
                         const std::map<std::string, std::string>& more)
    : screen_(screen),
      ratio_(ratio),
      game_({PELLORA_PROGRAM}, withMore(screen, data, ratio, more)) {
  if (e2e::waitFor([&] { return (window_ = e2e::findWindow(screen.x(), "pellora")).has_value(); },
                   30s)) {
    where_ = e2e::geometryOf(screen.x(), *window_);
  }
}

RunningGame::~RunningGame() {
  if (window_) {
    e2e::requestClose(screen_.x(), *window_);
    game_.waitExit(10s);
  }
}

void RunningGame::click(double x, double y) const {
  // Not --sync: that waits for the pointer to move, forever when it is there already; the
  // server takes the move and the click in order anyway.
  e2e::Child xdotool(
      {"xdotool", "mousemove", std::to_string(where_.x + static_cast<int>(x * ratio_)),
       std::to_string(where_.y + static_cast<int>(y * ratio_)), "click", "1"},
      {{"DISPLAY", screen_.name()}, {"PATH", std::getenv("PATH")}});
  xdotool.waitExit(10s);
}

}  // namespace pellora::bench
