// One frame of the world map at the window's starting size, 1100 × 800 logical pixels, at
// device pixel ratios 1 and 2: the player deep in the game (top 57, stars on every finished
// level, props loaded), the current node pulsing. Goals: under 2 ms at ratio 1, under 6 ms at 2.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/asset_store.h"
#include "game/map/world_map.h"
#include "gfx/picture_cache.h"

namespace pellora::map {
namespace {

void mapFrame(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  SaveRecord save = SaveRecord::defaults(boosters());
  save.top = 57;
  save.stars = std::string(56, '2');
  gfx::PictureCache pictures{embeddedAssets()};
  const auto text = gfx::TextEngine::create(embeddedAssets());

  MapHost host;
  host.progress = [&save]() -> const SaveRecord& { return save; };
  host.seed = gameConfig().variants[0].seed;
  host.prop = [&pictures](std::string_view name) {
    return pictures.get("art/map/" + std::string(name) + ".webp");
  };
  WorldMap map{std::move(host)};
  map.setView({1100, 800});
  map.focusLevel(57);

  gfx::Canvas canvas =
      gfx::Canvas::image(static_cast<int>(1100 * ratio), static_cast<int>(800 * ratio));
  canvas.scale(ratio, ratio);
  map.drawMap(canvas, *text, 0, 0);  // decodes the props and shapes the numbers once

  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    map.drawMap(canvas, *text, 1.0 / 60, now);
    cairo_surface_flush(canvas.surface());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(mapFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora::map
