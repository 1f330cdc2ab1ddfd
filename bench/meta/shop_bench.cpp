// Opening the shop panel: the panel built from the store, laid out for the window and drawn
// once, with every tile of its looks tab painted for the first time (the hub keeps painted
// tiles, so each round starts from a fresh hub). At 1100 × 800, device pixel ratio 1 and 2.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/asset_store.h"
#include "gfx/canvas.h"
#include "gfx/text.h"
#include "meta/hub/hub.h"
#include "platform/store/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/time/timer_queue.h"
#include "ui/toolkit.h"

namespace pellora::meta {
namespace {

void BM_OpenShop(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  static std::unique_ptr<gfx::TextEngine> engine = gfx::TextEngine::create(embeddedAssets());
  ui::Toolkit kit(*engine);
  MemoryStore store;
  ManualClock clock;
  TimerQueue timers(clock);
  const TimePoint now = *localNoon("2026-12-15");
  gfx::Canvas canvas =
      gfx::Canvas::image(static_cast<int>(1100 * ratio), static_cast<int>(800 * ratio));
  canvas.scale(ratio, ratio);
  for (auto _ : state) {
    state.PauseTiming();
    auto hub = std::make_unique<Hub>(
        HubEnv{store, timers, kit, [now] { return now; }, [ratio] { return ratio; }});
    hub->resize({1100, 800});
    hub->init(HubHooks{"pellora", "pellora", "0.3.2", gameSlots(), {}, {}, {}});
    state.ResumeTiming();
    hub->open(kShopPanel);
    hub->panelLayer().advance(0);
    hub->panelLayer().draw(canvas);
    benchmark::ClobberMemory();
    state.PauseTiming();
    hub.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenShop)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora::meta
