// One frame of the seasonal particle overlay: the particles moved on by 16 ms, drawn over a
// 1100 × 800 window at ratio 1 and 2, and the changed boxes taken.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "meta/fx/fx_overlay.h"

namespace pellora::meta {
namespace {

const Palette kWinter{"#5b8fd6", "#1c2f5c", "#dff4ff", "#9fd8ff", "#ffffff"};

// `wide` fills a window of wide × 800 first and then narrows it to 1100 × 800, so the overlay
// carries as many particles as it makes for that wider window: 46 for 1495 (the cap), 34 for
// 1100. A few seconds of frames bring every particle into the window.
void overlayFrame(benchmark::State& state, const char* kind, double wide) {
  const double ratio = static_cast<double>(state.range(0));
  ManualClock clock;
  auto engine = std::make_shared<std::mt19937>(11);
  FxOverlay fx(clock, false,
               [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); });
  fx.setPixelRatio(ratio);
  fx.resize(wide, 800);
  fx.set(kind, kWinter);
  fx.resize(1100, 800);
  for (int i = 0; i < 60 * 30; ++i) {
    clock.advance(16);
    fx.frame();
  }
  gfx::Canvas canvas =
      gfx::Canvas::image(static_cast<int>(1100 * ratio), static_cast<int>(800 * ratio));
  canvas.scale(ratio, ratio);
  for (auto _ : state) {
    clock.advance(16);
    fx.frame();
    fx.draw(canvas);
    benchmark::DoNotOptimize(fx.takeDamage());
  }
  state.counters["particles"] = static_cast<double>(fx.particles().size());
}

void BM_FxFrame46Snow(benchmark::State& state) {
  overlayFrame(state, "snow", 1495);
}
BENCHMARK(BM_FxFrame46Snow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FxFrame46Confetti(benchmark::State& state) {
  overlayFrame(state, "confetti", 1495);
}
BENCHMARK(BM_FxFrame46Confetti)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FxFrame34Snow(benchmark::State& state) {
  overlayFrame(state, "snow", 1100);
}
BENCHMARK(BM_FxFrame34Snow)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// What `set` costs: the sprites drawn and the particles made.
void BM_FxSet(benchmark::State& state) {
  ManualClock clock;
  FxOverlay fx(clock, false);
  fx.setPixelRatio(static_cast<double>(state.range(0)));
  fx.resize(1100, 800);
  for (auto _ : state) {
    fx.set("confetti", kWinter);
    benchmark::DoNotOptimize(fx.particles().data());
  }
}
BENCHMARK(BM_FxSet)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellora::meta
