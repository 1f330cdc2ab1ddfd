// Costs of the meta layer's logic on the built-in seasons file, and of one item tile.
#include <benchmark/benchmark.h>

#include "meta/art/tile.h"
#include "meta/calendar.h"
#include "meta/catalogue.h"
#include "meta/track.h"

namespace pellora::meta {
namespace {

TimePoint midWinter() {
  return *localNoon("2026-12-15");
}

void BM_BuildCatalogue(benchmark::State& state) {
  const SeasonsFile& file = builtinSeasonsFile();
  for (auto _ : state)
    benchmark::DoNotOptimize(buildCatalogue(gameSlots(), file.seasons));
}
BENCHMARK(BM_BuildCatalogue);

void BM_BuildTrack(benchmark::State& state) {
  const auto season = currentSeason(builtinSeasonsFile(), midWinter());
  for (auto _ : state)
    benchmark::DoNotOptimize(buildTrack(season, gameSlots()));
}
BENCHMARK(BM_BuildTrack);

void BM_CurrentSeason(benchmark::State& state) {
  const SeasonsFile& file = builtinSeasonsFile();
  const TimePoint now = midWinter();
  for (auto _ : state)
    benchmark::DoNotOptimize(currentSeason(file, now));
}
BENCHMARK(BM_CurrentSeason);

// From a day with no event in the next 120 days: the whole search.
void BM_NextEventNone(benchmark::State& state) {
  const SeasonsFile& file = builtinSeasonsFile();
  const TimePoint now = *localNoon("2027-06-01");
  for (auto _ : state)
    benchmark::DoNotOptimize(nextEvent(file, now));
}
BENCHMARK(BM_NextEventNone);

void BM_NextEvent(benchmark::State& state) {
  const SeasonsFile& file = builtinSeasonsFile();
  const TimePoint now = midWinter();
  for (auto _ : state)
    benchmark::DoNotOptimize(nextEvent(file, now));
}
BENCHMARK(BM_NextEvent);

// One 96 × 96 tile at ratio 2 (192 × 192 pixels), canvas included; arg: 0 season, 1 deluxe.
void BM_Tile96Ratio2(benchmark::State& state) {
  const auto items = buildCatalogue(gameSlots(), builtinSeasonsFile().seasons);
  const CatalogueItem& item =
      *findItem(items, state.range(0) ? "fx-halloween-gold" : "winter-board");
  for (auto _ : state) {
    gfx::Canvas tile = paintTile(96, 96, 2, item.palette, item.motif, item.style);
    benchmark::DoNotOptimize(tile.native());
  }
}
BENCHMARK(BM_Tile96Ratio2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every tile of the catalogue once, as the shop's first opening paints them.
void BM_AllCatalogueTiles(benchmark::State& state) {
  const auto items = buildCatalogue(gameSlots(), builtinSeasonsFile().seasons);
  for (auto _ : state)
    for (const CatalogueItem& item : items) {
      gfx::Canvas tile = paintTile(96, 96, 2, item.palette, item.motif, item.style);
      benchmark::DoNotOptimize(tile.native());
    }
}
BENCHMARK(BM_AllCatalogueTiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pellora::meta
