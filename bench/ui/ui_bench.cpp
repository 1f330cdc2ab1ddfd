// The panel toolkit's costs, measured on the game's own pause card: built, laid out and
// painted (goal: well under 2 ms at 1100 × 800), its parts, the shade's backdrop blur, and an
// idle layer's frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/asset_store.h"
#include "game/screens/menu_cards.h"
#include "game/screens/screen_context.h"
#include "gfx/canvas.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"
#include "ui/blur.h"
#include "ui/layer.h"
#include "ui/layout.h"
#include "ui/painter.h"

namespace pellora::ui {
namespace {

struct World {
  std::unique_ptr<gfx::TextEngine> engine = gfx::TextEngine::create(embeddedAssets());
  Toolkit kit{*engine};
  gfx::PictureCache pictures{embeddedAssets()};
  game::screens::ScreenContext screens{
      [this](std::string_view path) { return pictures.get(path); }};

  // The play screen's pause card on its shade, with its button pictures.
  [[nodiscard]] Element pauseCard() const { return game::screens::pauseCard(screens, false); }
};

World& world() {
  static World w;
  return w;
}

constexpr Size kWindow{1100, 800};

// What lies beneath a card: something that is not flat, so the blur has work.
gfx::Canvas backdrop(double ratio) {
  gfx::Canvas canvas = gfx::Canvas::image(int(kWindow.width * ratio), int(kWindow.height * ratio));
  canvas.scale(ratio, ratio);
  for (int i = 0; i < 11; ++i)
    canvas.fillRect({i * 100.0, 0, 100, kWindow.height},
                    gfx::Color::rgb(30 + i * 20, 60, 200 - i * 15));
  return canvas;
}

void BM_BuildCard(benchmark::State& state) {
  World& w = world();
  for (auto _ : state)
    benchmark::DoNotOptimize(w.pauseCard());
}
BENCHMARK(BM_BuildCard);

void BM_LayoutCard(benchmark::State& state) {
  World& w = world();
  Element card = w.pauseCard();
  for (auto _ : state)
    layoutTree(card, kWindow, &w.kit.shaper());
}
BENCHMARK(BM_LayoutCard);

// Painting the card and its shade over what lies beneath; with the backdrop's blur made again
// (arg 1: what lies beneath changed) or kept (arg 0).
void BM_PaintCard(benchmark::State& state) {
  World& w = world();
  Element card = w.pauseCard();
  layoutTree(card, kWindow, &w.kit.shaper());
  const double ratio = double(state.range(1));
  gfx::Canvas canvas = backdrop(ratio);
  const PaintOptions options{ratio, state.range(0) != 0};
  for (auto _ : state) {
    paintTree(canvas, card, w.kit, options);
    cairo_surface_flush(canvas.surface());
  }
}
BENCHMARK(BM_PaintCard)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);

// The whole of showing a card: built, laid out and painted at ratio 1, what lies beneath
// blurred afresh.
void BM_BuildLayoutPaintCard(benchmark::State& state) {
  World& w = world();
  gfx::Canvas canvas = backdrop(1);
  for (auto _ : state) {
    Element card = w.pauseCard();
    layoutTree(card, kWindow, &w.kit.shaper());
    paintTree(canvas, card, w.kit, PaintOptions{1, true});
    cairo_surface_flush(canvas.surface());
  }
}
BENCHMARK(BM_BuildLayoutPaintCard)->Unit(benchmark::kMicrosecond);

// The card alone (no shade): what each frame of its entrance repaints besides the window.
void BM_PaintCardOnly(benchmark::State& state) {
  World& w = world();
  Element shade = w.pauseCard();
  layoutTree(shade, kWindow, &w.kit.shaper());
  const Element& card = shade.children()[0];
  gfx::Canvas canvas = backdrop(1);
  canvas.translate(card.placed().frame.x, card.placed().frame.y);
  Element moved = card;  // painted at its own place
  moved.placed().frame.x = moved.placed().frame.y = 0;
  for (auto _ : state) {
    paintTree(canvas, moved, w.kit, PaintOptions{1, true});
    cairo_surface_flush(canvas.surface());
  }
}
BENCHMARK(BM_PaintCardOnly)->Unit(benchmark::kMicrosecond);

// A card's soft shadow made from nothing (first showing of a card of a new size).
void BM_ShadowMask(benchmark::State& state) {
  double h = 300;
  for (auto _ : state) {
    ShadowCache cache;
    benchmark::DoNotOptimize(cache.outer({380, h}, 26, 0, 20, 0, 50, 2).surface.get());
    h += 1;
  }
}
BENCHMARK(BM_ShadowMask)->Unit(benchmark::kMicrosecond);

// The blur alone: the shade's backdrop at half size (ratio 1) is about 550 × 400 pixels.
void BM_BlurPicture(benchmark::State& state) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(state.range(0)), int(state.range(1)));
  for (auto _ : state)
    blurSurface(s, 1.5, BlurEdge::Extend);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_BlurPicture)->Args({550, 400})->Unit(benchmark::kMicrosecond);

// One frame of a card's entrance (scaling and fading in), what lies beneath unchanged: what
// each of its frames costs.
void BM_EntranceFrame(benchmark::State& state) {
  World& w = world();
  Layer layer(w.kit);
  layer.resize(kWindow);
  gfx::Canvas canvas = backdrop(1);
  int frame = 0;
  for (auto _ : state) {
    if (frame % 20 == 0) {  // 20 frames of 16 ms: the whole entrance, then again
      layer.setRoot(w.pauseCard());
      layer.advance(0);
    }
    layer.advance(0.016);
    layer.draw(canvas, frame % 20 == 0);
    cairo_surface_flush(canvas.surface());
    ++frame;
  }
}
BENCHMARK(BM_EntranceFrame)->Unit(benchmark::kMicrosecond);

// A shown card that has settled: what each frame of the loop costs it.
void BM_IdleLayerFrame(benchmark::State& state) {
  World& w = world();
  Layer layer(w.kit);
  layer.resize(kWindow);
  layer.setRoot(w.pauseCard());
  layer.advance(0);
  layer.advance(1);
  gfx::Canvas canvas = backdrop(1);
  layer.draw(canvas);
  for (auto _ : state) {
    layer.advance(0.016);
    benchmark::DoNotOptimize(layer.wantsFrame());
  }
}
BENCHMARK(BM_IdleLayerFrame);

}  // namespace
}  // namespace pellora::ui
