// What frames cost when they repaint only what changed, beside the same frames repainting the
// whole window, in one run: the map at rest (its current node's pulse) and the first level's
// pours, headless, at ratio 1 and 2. Arguments: ratio, then 1 for whole repaints.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/headless/headless_game.h"
#include "config/game_config.h"
#include "game/progress/progression.h"
#include "support/shortest_solution.h"

namespace {

using pellora::app::HeadlessGame;

// A headless game on a quiet map: no daily gift, no season particles.
std::unique_ptr<HeadlessGame> quietGame(pellora::MemoryStore& store,
                                        const benchmark::State& state) {
  static_cast<void>(store.set("brenvo.debug", "0"));
  static_cast<void>(store.set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})"));
  HeadlessGame::Options options;
  options.store = &store;
  options.screen = {1100, 800, static_cast<double>(state.range(0))};
  options.fullRepaint = state.range(1) == 1;
  auto game = std::make_unique<HeadlessGame>(std::move(options));
  game->loadPictures();
  game->advance(2000);  // the splash is gone
  return game;
}

void label(benchmark::State& state) {
  state.SetLabel(std::string("ratio ") + std::to_string(state.range(0)) +
                 (state.range(1) == 1 ? ", whole window" : ", what changed"));
}

void press(HeadlessGame& game, const std::string& key, pellora::Millis after) {
  game.input(pellora::KeyDown{key, false, false, false});
  game.advance(after);
}

void click(HeadlessGame& game, double x, double y) {
  game.input(pellora::PointerDown{x, y, 0});
  game.input(pellora::PointerUp{x, y, 0});
  game.advance(600);
}

// One second of the map at rest: its node pulses, about 5 frames.
void BM_MapAtRestSecond(benchmark::State& state) {
  pellora::MemoryStore store;
  std::unique_ptr<HeadlessGame> game = quietGame(store, state);
  for (auto _ : state)
    game->advance(1000);
  label(state);
}
BENCHMARK(BM_MapAtRestSecond)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// One pour of the first level, from its key to the end of its animation (0.8 s of frames).
void BM_Pour(benchmark::State& state) {
  const pellora::Level level = pellora::levelFor(1, pellora::resolveLook("sort"));
  const auto solution = pellora::testing::shortestSolution(level.tubes);
  std::unique_ptr<pellora::MemoryStore> store;
  std::unique_ptr<HeadlessGame> game;
  std::size_t next = solution.size();
  for (auto _ : state) {
    if (next == solution.size()) {  // a new game on the first level
      state.PauseTiming();
      game.reset();
      store = std::make_unique<pellora::MemoryStore>();
      game = quietGame(*store, state);
      click(*game, 485, 758);  // "Play level 1"
      click(*game, 550, 489);  // "Play"
      next = 0;
      state.ResumeTiming();
    }
    const auto [source, target] = solution[next++];
    press(*game, std::to_string(source + 1), 50);
    press(*game, std::to_string(target + 1), 800);
  }
  label(state);
}
BENCHMARK(BM_Pour)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
