// One board frame: the background, backdrop, 14 tubes and their contents, at 1100 × 800 logical
// pixels, at device pixel ratio 1 and 2. Goals on this machine: under 2 ms at ratio 1 and
// under 6 ms at ratio 2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/asset_store.h"
#include "board/board_controller.h"
#include "config/game_config.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"

namespace pellora {
namespace {

constexpr int kW = 1100;
constexpr int kH = 800;

// Twelve mixed full tubes and two empty ones: the most a dealt level has.
Level fourteenTubes(int colours) {
  Level level;
  level.colors = colours;
  for (int k = 0; k < 12; ++k)
    level.tubes.push_back(
        Tube{k % colours, (k + 1) % colours, (k + 5) % colours, (k + 7) % colours});
  level.tubes.resize(14);
  level.moves = 40;
  level.goals = {Goal{"sort", colours, 0}};
  level.stars = {1000, 1800, 2400};
  return level;
}

struct Bench {
  AssetStore store = embeddedAssets();
  gfx::PictureCache pictures{store};
  std::unique_ptr<gfx::TextEngine> text = gfx::TextEngine::create(store);
  std::unique_ptr<BoardController> board;
  gfx::Canvas canvas;

  Bench(const char* lookId, double ratio)
      : canvas(gfx::Canvas::image(static_cast<int>(kW * ratio), static_cast<int>(kH * ratio))) {
    const Look& look = *findLook(lookId);
    BoardHost host = hostForLook(look);
    const std::string folder = "/art/" + std::string(look.id) + "/";
    host.art = [this, folder](std::string_view path) {
      return pictures.get(folder + std::string(path.substr(path.rfind('/') + 1)));
    };
    const gfx::Picture scene = pictures.get(folder + "scene.webp");
    host.scene = [scene] { return scene; };
    BoardServices services;
    services.random = [] { return 0.5; };
    board = std::make_unique<BoardController>(fourteenTubes(static_cast<int>(look.colors.size())),
                                              std::move(host), look.balls, std::move(services),
                                              text.get());
    board->layout(kW, kH, 134, 84);
    canvas.scale(ratio, ratio);
  }
  // A tap on tube k's glass.
  void tap(int k) {
    const gfx::Point p = board->places().pos[k];
    board->pointer(PointerPhase::down, p.x, p.y - board->places().th / 2);
  }
};

// One frame as the frame loop runs it: advance, then paint.
void frame(Bench& b, double dt) {
  b.board->advance(dt);
  b.board->paint(b.canvas);
}

double ratioOf(const benchmark::State& state) {
  return static_cast<double>(state.range(0));
}

// A still board with one tube lifted.
void BM_BoardFrameIdle(benchmark::State& state, const char* look) {
  Bench b(look, ratioOf(state));
  b.tap(0);
  for (auto _ : state) {
    frame(b, 0.016);
    benchmark::ClobberMemory();
  }
}

// Mid-pour (p = 0.5, the stream running); frames of dt 0 hold the pour there.
void BM_BoardFramePouring(benchmark::State& state, const char* look) {
  Bench b(look, ratioOf(state));
  b.tap(0);
  b.tap(13);
  for (int i = 0; i < 15 && b.board->anim()->t < 0.375 - 1e-9; ++i)
    frame(b, 0.025);
  for (auto _ : state) {
    frame(b, 0);
    benchmark::ClobberMemory();
  }
}

// A still board under a big floating word, outlined and filled, once it has grown to its size
// (frames of dt 0 hold it there).
void BM_BoardFrameWord(benchmark::State& state, const char* look) {
  Bench b(look, ratioOf(state));
  b.board->word("Colour rush!", true);
  for (int i = 0; i < 12; ++i)
    frame(b, 0.025);
  for (auto _ : state) {
    frame(b, 0);
    benchmark::ClobberMemory();
  }
}

// The same word while it grows: a new size each frame, so its glyphs are outlined afresh.
void BM_BoardFrameWordGrowing(benchmark::State& state, const char* look) {
  Bench b(look, ratioOf(state));
  for (auto _ : state) {
    state.PauseTiming();
    b.board->word("Colour rush!", true);
    state.ResumeTiming();
    for (int i = 0; i < 10; ++i)
      frame(b, 0.016);
    benchmark::ClobberMemory();
  }
}

BENCHMARK_CAPTURE(BM_BoardFrameIdle, water, "sort")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardFramePouring, water, "sort")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardFrameIdle, balls, "balls")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardFramePouring, balls, "balls")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_BoardFrameWord, water, "sort")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);

// Ten frames per iteration.
BENCHMARK_CAPTURE(BM_BoardFrameWordGrowing, water, "sort")
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ratio")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora
