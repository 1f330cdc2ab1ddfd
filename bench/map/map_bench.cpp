// Frames of the world map at the window's starting size, 1100 × 800 logical pixels, at device
// pixel ratios 1 and 2, with props loaded and stars on every finished level.
//
//   mapFrame    the map at rest on the current level (top 57), its node pulsing; the pieces
//               that do not change come from the sprite cache. Goals: under 2 ms at ratio 1,
//               under 6 ms at ratio 2.
//   mapScroll   the map scrolling a quarter level a frame through 400 levels, so new levels
//               keep coming into view and their sprites are made on the way.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/asset_store.h"
#include "game/map/world_map.h"
#include "gfx/picture_cache.h"

namespace pellora::map {
namespace {

// A player of the water look at `top`, the map focused on it, and a canvas at `ratio`.
struct Scene {
  explicit Scene(int top, double ratio)
      : canvas(gfx::Canvas::image(static_cast<int>(1100 * ratio), static_cast<int>(800 * ratio))) {
    save.top = top;
    save.stars = std::string(static_cast<std::size_t>(top - 1), '2');
    MapHost host;
    host.progress = [this]() -> const SaveRecord& { return save; };
    host.seed = gameConfig().variants[0].seed;
    host.prop = [this](std::string_view name) {
      return pictures.get("art/map/" + std::string(name) + ".webp");
    };
    map = std::make_unique<WorldMap>(std::move(host));
    map->setView({1100, 800});
    map->focusLevel(top);
    canvas.scale(ratio, ratio);
  }

  // One frame whatever the redraw rule says: the fling moves on by dt, then the map paints.
  void frame(double dt, double now) {
    map->advanceBy(dt, now);
    map->paint(canvas, *text);
  }

  SaveRecord save = SaveRecord::defaults(boosters());
  gfx::PictureCache pictures{embeddedAssets()};
  std::unique_ptr<gfx::TextEngine> text = gfx::TextEngine::create(embeddedAssets());
  std::unique_ptr<WorldMap> map;
  gfx::Canvas canvas;
};

void mapFrame(benchmark::State& state) {
  Scene scene(57, static_cast<double>(state.range(0)));
  scene.frame(0, 0);  // decodes the props, makes the sprites
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    scene.frame(1.0 / 60, now);
    cairo_surface_flush(scene.canvas.surface());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(mapFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void mapScroll(benchmark::State& state) {
  Scene scene(400, static_cast<double>(state.range(0)));
  scene.map->wheel(1e9);  // down to level 1
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    scene.map->wheel(-23);
    if (scene.map->offset() >= maxOffset(400)) scene.map->wheel(1e9);
    scene.frame(1.0 / 60, now);
    cairo_surface_flush(scene.canvas.surface());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(mapScroll)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora::map
