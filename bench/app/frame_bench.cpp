// What a frame costs without a window: the frame callback and composing the surface and the
// layers (here the splash, the costliest layer of start-up) into the window's pixels; a
// particle frame over the map; handling one pointer move.
#include <benchmark/benchmark.h>

#include "app/headless/headless_game.h"
#include "platform/store/key_value_store.h"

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

// One pointer move with no button held over the quiet map (effects off): the event handed to
// the boot as the window's loop does, and whatever frame it asks for.
void BM_PointerMoveOverMap(benchmark::State& state) {
  pellora::MemoryStore store;
  static_cast<void>(store.set("brenvo.debug", "0"));
  static_cast<void>(store.set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})"));
  HeadlessGame::Options options;
  options.store = &store;
  HeadlessGame game(std::move(options));
  game.loadPictures();
  game.advance(2000);
  double x = 400;
  for (auto _ : state) {
    x = x > 700 ? 400 : x + 3;
    game.input(pellora::PointerMove{x, 400, false});
  }
  state.SetLabel("1100x800, map, no button held");
}
BENCHMARK(BM_PointerMoveOverMap)->Unit(benchmark::kMicrosecond);

// One particle frame over the map with the winter effect, as the window's loop makes it: the
// frame callback and the kept scene's boxes put back, the particles drawn there.
void BM_ParticleFrameOverMap(benchmark::State& state) {
  pellora::MemoryStore store;
  static_cast<void>(store.set("brenvo.debug", "0"));
  static_cast<void>(
      store.set("brenvo.bm.pellora", R"({"v":1,"inv":["fx-winter"],"fx":"fx-winter"})"));
  HeadlessGame::Options options;
  options.store = &store;
  options.screen = {1100, 800, static_cast<double>(state.range(0))};
  options.reduceMotion = false;
  HeadlessGame game(std::move(options));
  game.loadPictures();
  game.advance(2000);
  for (auto _ : state)
    game.advance(16);
  state.SetLabel("1100x800 at ratio " + std::to_string(state.range(0)) + ", winter, 16 ms each");
}
BENCHMARK(BM_ParticleFrameOverMap)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_HeadlessStart(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessGame game;
    benchmark::DoNotOptimize(game.framesRun());
  }
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond);

}  // namespace
