// What a frame costs without a window: the frame callback and composing the surface and the
// layers (here the splash, the costliest layer of start-up) into the window's pixels.
#include <benchmark/benchmark.h>

#include "app/headless/headless_game.h"

namespace {

using pellora::app::HeadlessGame;

void BM_ComposeSplashFrame(benchmark::State& state) {
  HeadlessGame::Options options;
  options.screen = {1100, 800, static_cast<double>(state.range(0))};
  HeadlessGame game(std::move(options));
  game.advance(1300);  // fading: the frame loop runs every 16 ms
  pellora::gfx::Canvas target = game.render();
  for (auto _ : state) {
    game.boot().frame();
    game.boot().compose(target);
    benchmark::DoNotOptimize(target.native());
  }
  state.SetLabel("1100x800 at ratio " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ComposeSplashFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ComposeSurfaceOnly(benchmark::State& state) {
  HeadlessGame::Options options;
  options.screen = {1100, 800, static_cast<double>(state.range(0))};
  HeadlessGame game(std::move(options));
  game.advance(2000);  // splash gone: the drawing surface alone
  pellora::gfx::Canvas target = game.render();
  for (auto _ : state) {
    game.boot().compose(target);
    benchmark::DoNotOptimize(target.native());
  }
  state.SetLabel("1100x800 at ratio " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ComposeSurfaceOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HeadlessStart(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    benchmark::DoNotOptimize(game.framesRun());
  }
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond);

}  // namespace
