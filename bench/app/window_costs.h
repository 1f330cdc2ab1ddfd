// What the benchmarks of the real program under a private Xvfb share: CPU seconds and memory
// of a process, the game started in its window with a store of the benchmark's making, clicks
// at logical positions, and the pace of the frames it showed.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace pellora::bench {

namespace fs = std::filesystem;

// Large enough for the window at ratio 2 (2200 x 1600).
inline constexpr int kScreenWidth = 2560, kScreenHeight = 1800;
inline constexpr int kWindowWidth = 1100, kWindowHeight = 800;
inline constexpr int kPlayLevelX = 485, kPlayLevelY = 758;  // "Play level N" on the map HUD
inline constexpr int kCardPlayX = 550, kCardPlayY = 489;    // "Play" on the level card

// The meta records the benchmarks start with: effects off, or the winter effect chosen.
inline constexpr const char* kEffectsOff = R"({"v":1,"fx":"off"})";
inline constexpr const char* kWinterEffect = R"({"v":1,"inv":["fx-winter"],"fx":"fx-winter"})";

// The program's environment: the display, the data folder, the ratio (PELLORA_SCALE), driven by
// automation, no sound device.
std::map<std::string, std::string> programEnvironment(const e2e::VirtualDisplay& screen,
                                                      const fs::path& data, int ratio);

// CPU seconds of a process so far, all its threads (nanoseconds where the kernel keeps them).
double cpuSeconds(pid_t pid);
// Proportional set size in megabytes.
double pssMegabytes(pid_t pid);
double median(std::vector<double> values);

// A data folder whose store keeps the map quiet (the debug switch: no daily gift over it), with
// `meta` as the meta record and, when `top` is given, the player at that level, with the music
// on or off.
fs::path quietData(const std::string& name, std::optional<int> top,
                   const std::string& meta = kEffectsOff, bool music = true);

// Frame rate while something moves, from the moments the game showed its frames (one per
// line, in microseconds): gaps over 100 ms are pauses, not frames.
struct FramePace {
  double medianMs = 0, p95Ms = 0;
  std::size_t frames = 0;
};
FramePace framePace(const fs::path& log, double fromUs, double toUs);

// Waits until the game has shown frames and then none for 450 ms (at most 3 s).
void waitUntilStill(const fs::path& log);

double steadyMicros();

// The program running in its window, with clicks at logical positions.
class RunningGame {
 public:
  RunningGame(const e2e::VirtualDisplay& screen, const fs::path& data, int ratio,
              const std::map<std::string, std::string>& more = {});
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  [[nodiscard]] bool shown() const { return window_.has_value(); }
  [[nodiscard]] pid_t pid() const { return game_.pid(); }
  [[nodiscard]] const e2e::Geometry& where() const { return where_; }

  void click(double x, double y) const;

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
  [[nodiscard]] double total() const { return game + server; }
};
template <typename Work>
CpuUse cpuDuring(pid_t game, pid_t server, Work during) {
  const double gameBefore = cpuSeconds(game), serverBefore = cpuSeconds(server);
  during();
  return {cpuSeconds(game) - gameBefore, cpuSeconds(server) - serverBefore};
}

}  // namespace pellora::bench
