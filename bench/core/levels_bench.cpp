// Level making: every level is generated on demand on the interface thread, so both the
// bulk rate and the worst single level matter.
#include <benchmark/benchmark.h>

#include "config/game_config.h"
#include "core/level_generator.h"
#include "core/solver.h"

namespace pellora {
namespace {

constexpr int kLevels = 1000;

// Levels 1 to 1000 of all three looks.
void BM_Levels1To1000AllLooks(benchmark::State& state) {
  for (auto _ : state) {
    long long checksum = 0;
    for (const Look& look : gameConfig().variants)
      for (int n = 1; n <= kLevels; ++n)
        checksum += makeLevel(n, look.audience, look.seed).solution;
    benchmark::DoNotOptimize(checksum);
  }
  state.counters["levels"] = 3.0 * kLevels;
}
BENCHMARK(BM_Levels1To1000AllLooks)->Unit(benchmark::kMillisecond);

// Solver visits that making a level costs, over every deal it tries.
long long visitsToMake(int number, const Look& look) {
  long long visits = 0;
  const int colours = coloursFor(number, look.audience);
  for (std::int64_t salt = look.seed;; ++salt) {
    RandomSource random = levelSource(number, look.audience, salt);
    for (int attempt = 0; attempt < kDealAttempts; ++attempt) {
      auto tubes = deal(random, colours);
      if (!tubes) continue;
      tubes->resize(colours + emptyTubesFor(colours, look.audience));
      const SolveResult result = solve(*tubes);
      visits += result.nodes;
      if (result.solution >= 0) return visits;
    }
  }
}

struct Worst {
  const Look* look = nullptr;
  int number = 0;
  long long visits = 0;
};

const Worst& worstLevel() {
  static const Worst worst = [] {
    Worst w;
    for (const Look& look : gameConfig().variants)
      for (int n = 1; n <= kLevels; ++n)
        if (long long v = visitsToMake(n, look); v > w.visits) w = Worst{&look, n, v};
    return w;
  }();
  return worst;
}

// The level of 1 to 1000 (any look) whose making costs the most solver visits.
void BM_SlowestSingleLevel(benchmark::State& state) {
  const Worst& worst = worstLevel();
  for (auto _ : state)
    benchmark::DoNotOptimize(makeLevel(worst.number, worst.look->audience, worst.look->seed));
  state.SetLabel(std::string(worst.look->id) + " level " + std::to_string(worst.number));
  state.counters["visits"] = static_cast<double>(worst.visits);
}
BENCHMARK(BM_SlowestSingleLevel)->Unit(benchmark::kMillisecond);

// The first solve of Water level 1: 17 visits.
void BM_SolveWaterLevelOne(benchmark::State& state) {
  const TubeState tubes{{1, 3, 1, 2}, {2, 3, 0, 0}, {0, 0, 3, 2}, {2, 3, 1, 1}, {}, {}};
  for (auto _ : state)
    benchmark::DoNotOptimize(solve(tubes));
}
BENCHMARK(BM_SolveWaterLevelOne);

}  // namespace
}  // namespace pellora
