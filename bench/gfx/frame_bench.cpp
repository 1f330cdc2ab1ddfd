// Frames like the game's: a 14-tube board and a stretch of the world map at 1100 × 800, drawn
// at device pixel ratio 1 and 2, plus the text and picture costs inside them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "gfx/canvas.h"
#include "gfx/picture_cache.h"
#include "gfx/text.h"

namespace {

using namespace pellora::gfx;

// Times whole frames of two scenes, then the text and picture work that goes into them. One
// painter lays out a board of tubes, the other a winding run of map nodes, both in logical 1100 ×
// 800 units; the ratio changes only the transform and the canvas size. The frame benchmarks paint
// once before their loop, then repaint the same canvas and flush it on each pass. They draw
// through one shared text engine and picture cache, while the decode and engine start benchmarks
// do their work anew each pass.
constexpr double kW = 1100, kH = 800;
constexpr const char* kPalette[] = {"#ff5a5f", "#3a7bd5", "#ffd23a", "#5cff8f",
                                    "#b36bff", "#ff9f43", "#2ed8c3", "#ff6bd5",
                                    "#8a6b4d", "#c8d6e5", "#2a3a8f", "#7ee0a8"};

// Members are initialised in the order declared, so the store must stay first: the text engine and
// the picture cache are both made from it.
struct Shared {
  pellora::AssetStore store = pellora::embeddedAssets();
  std::unique_ptr<TextEngine> text = TextEngine::create(store);
  PictureCache pictures{store};
};

Shared& shared() {
  static Shared s;  // built once for every benchmark of the program
  return s;
}

// One tube at its bottom centre, turned by `angle`, with `units` colours bottom first.
void drawTube(Canvas& c, Picture const* tokens, double x, double y, double angle, int tube,
              double w, double h) {
  // Four equal units share the height left after 0.6 of the width is kept free; at 56 × 190 a unit
  // is (190 - 33.6) / 4 = 39.1 high.
  const double unit = (h - 0.6 * w) / 4;
  CanvasSave saved(c);
  c.translate(x, y);
  c.rotate(angle);
  const Rect glass{-w / 2, -h, w, h};
  const CornerRadii glassRadii(0.15 * w, 0.15 * w, w / 2, w / 2);
  c.beginPath();
  c.roundRect(glass, glassRadii);
  c.fill(Color::rgb(255, 255, 255, 0.08));
  {
    // This inner scope ends the clip before the outline is stroked. The clip lies 3 inside the
    // glass and the stroke reaches only 1.25 inwards, so a clip still in force would hide it.
    CanvasSave clipped(c);
    c.beginPath();
    c.roundRect({-w / 2 + 3, -h + 3, w - 6, h - 6},
                CornerRadii(0.12 * w, 0.12 * w, w / 2 - 3, w / 2 - 3));
    c.clip();
    for (int i = 0; i < 4; ++i) {
      // Each tube starts three colours further on, and the index wraps at 12: tube 5 takes entries
      // 3, 4, 5 and 6.
      const Color colour = Color::hex(kPalette[(tube * 3 + i) % 12]);
      // The origin is the tube's bottom centre and y grows downwards, so heights are negative:
      // with 39.1 units the lowest starts at -42.1 and the highest at -159.4.
      const double top = -3 - (i + 1) * unit;
      if (tokens) {
        // The largest square that fits the unit with a small margin: min(48, 37.1) = 37.1 on the
        // board's tubes.
        const double b = std::min(w - 8, unit - 2);
        c.drawPicture(tokens[(tube + i) % 4], {-b / 2, top + (unit - b) / 2, b, b});
        continue;
      }
      // One pixel taller than the unit, so it overlaps the unit below, already drawn, and leaves
      // no seam between them.
      c.fillRect({-w / 2, top, w, unit + 1}, Gradient::linear({-w / 2, 0}, {w / 2, 0},
                                                              {{0, colour.shaded(-0.2)},
                                                               {0.35, colour.shaded(0.15)},
                                                               {1, colour.shaded(-0.3)}}));
      if (i == 3) c.fillRect({-w / 2, top, w, std::max(2.0, 0.08 * unit)}, colour.shaded(0.35));
    }
  }
  c.beginPath();
  c.roundRect(glass, glassRadii);
  c.stroke(Color::rgb(255, 255, 255, 0.75), {.width = 2.5});
  c.fillRect({-0.32 * w, -h + 0.4 * w, 0.1 * w, h - 1.1 * w}, Color::rgb(255, 255, 255, 0.22));
  c.fillRect({-w / 2 - 3, -h - 2, w + 6, 5}, Color::rgb(255, 255, 255, 0.85));
}

void boardFrame(Canvas& c, double ratio, const Picture* tokens) {
  Shared& s = shared();
  // Replaces the transform instead of multiplying it, so repainting the same canvas frame after
  // frame does not pile up the scale.
  c.setTransform({ratio, 0, 0, ratio, 0, 0});
  c.fillRect(
      {0, 0, kW, kH},
      Gradient::linear({0, 0}, {0, kH}, {{0, Color::hex("#1b3a6b")}, {1, Color::hex("#0d1b33")}}));
  // The scene picture is a square of side max(1100, 496) = 1100, placed from y = -420 to 680; the
  // gradient beneath shows in the last 120 units.
  const double side = std::max(kW, 0.62 * kH);
  c.drawPicture(s.pictures.get("/art/sort/scene.webp"),
                {(kW - side) / 2, 0.3 * kH - 0.6 * side, side, side});
  const double w = 56, h = 190;
  for (int k = 0; k < 14; ++k) {
    const int row = k / 7, col = k % 7;
    const double x = kW / 2 + (col - 3) * 110, y = 380 + row * 260;
    // Two tubes break the regular grid: tube 3 is lifted by 0.7 × 56 = 39.2 as if picked up, and
    // tube 9 is tilted by 0.8 radians as if pouring.
    drawTube(c, tokens, x, y - (k == 3 ? 0.7 * w : 0), k == 9 ? -0.8 : 0, k, w, h);
  }
  // A pour stream, twelve sparks and a floating word.
  c.beginPath();
  c.moveTo(500, 300);
  c.lineTo(560, 420);
  c.stroke(Color::hex("#3a7bd5"), {.width = 0.22 * w});
  for (int i = 0; i < 12; ++i) {
    c.setGlobalAlpha(0.2 + 0.05 * i);
    c.fillRect({600 + 10.0 * i, 200 + 7.0 * i, 6, 6}, Color::hex("#ffd23a"));
  }
  c.setGlobalAlpha(1);  // a word while it rises (it fades only in its last 0.3 s)
  s.text->draw(c, "Splendid!", {kW / 2, 0.4 * kH - 12},
               {.font = {.size = 42, .weight = FontWeight::Bold},
                .paint = {.fill = Color::hex("#ffe48a"),
                          .outline = Color::rgb(40, 10, 60, 0.75),
                          .outlineWidth = 8},
                .align = TextAlign::Center,
                .baseline = TextBaseline::Middle});
  c.setGlobalAlpha(1);
}

void mapFrame(Canvas& c, double ratio, double t) {
  Shared& s = shared();
  static const char* props[] = {"tree", "house1", "treePine", "cactus1", "tower", "bush1"};
  c.setTransform({ratio, 0, 0, ratio, 0, 0});
  c.fillRect(
      {0, 0, kW, kH},
      Gradient::linear({0, 0}, {0, kH}, {{0, Color::hex("#7fd3ff")}, {1, Color::hex("#d8f3ff")}}));
  // Nodes climb 95 units a level and swing up to 120 either side of the centre: node 1 is at y =
  // 640, node 8 at -25 and node 25 at -1640. Calls for nodes past the top edge are issued too, so
  // their cost is in the frame.
  auto node = [](int n) {
    return Point{kW / 2 + 120 * std::sin(n * 0.9), kH - 160 - 95.0 * (n - 1)};
  };
  // Ground and props come first, then the path, then the nodes, so each pass covers the one
  // before.
  for (int n = 1; n <= 25; ++n) {
    const Point p = node(n);
    c.setGlobalAlpha(0.35);
    c.beginPath();
    c.ellipse(p.x, p.y + 12, 110, 26);
    c.fill(Color::hex("#6bbf59"));
    c.setGlobalAlpha(1);
    const Picture& prop = s.pictures.get(std::string("/art/map/") + props[n % 6] + ".webp");
    // The width follows the picture's proportions; the test for an empty picture comes first to
    // keep its height out of the division. Heights cycle through 70, 88 and 106.
    const double ph = 70 + 18 * (n % 3), pw = prop.empty() ? 0 : ph * prop.width() / prop.height();
    c.drawPicture(prop,
                  {p.x + (n % 2 ? 1 : -1) * (90 + 18 * (n % 4)) - pw / 2, p.y - ph + 20, pw, ph});
  }
  c.beginPath();
  for (int n = 1; n <= 25; ++n)
    n == 1 ? c.moveTo(node(n).x, node(n).y) : c.lineTo(node(n).x, node(n).y);
  // Round caps add half the line width at both ends, so a dash of 2 shows as 12 long and the gap
  // of 16 as 6.
  c.stroke(Color::rgb(255, 255, 255, 0.55), {.width = 10, .cap = LineCap::Round, .dash = {2, 16}});
  for (int n = 1; n <= 25; ++n) {
    const Point p = node(n);
    // Node 12 pulses between radius 28 and 32, one beat taking 2π / 4, about 1.57 s of `t`.
    const double r = n == 12 ? 30 + 2 * std::sin(4 * t) : 26;
    c.beginPath();
    c.arc(p.x, p.y + 5, r, 0, 2 * std::numbers::pi);
    c.fill(Color::rgb(0, 0, 0, 0.28));
    c.beginPath();
    c.arc(p.x, p.y, r, 0, 2 * std::numbers::pi);
    c.fill(Gradient::linear({0, p.y - r}, {0, p.y + r},
                            {{0, Color::hex("#7fd3ff")}, {1, Color::hex("#2a78d6")}}));
    c.beginPath();
    // With radius r - 2 and width 3 the ring covers r - 3.5 to r - 0.5, which keeps it within the
    // disc.
    c.arc(p.x, p.y, r - 2, 0, 2 * std::numbers::pi);
    c.stroke(Color::rgb(255, 255, 255, 0.85), {.width = 3});
    s.text->draw(
        c, std::to_string(100 + n), {p.x, p.y + 1},
        {.font = {.size = 17, .weight = FontWeight::Bold},
         .paint = {.fill = Color::white(), .outline = Color::rgb(0, 0, 0, 0.25), .outlineWidth = 4},
         .align = TextAlign::Center,
         .baseline = TextBaseline::Middle});
  }
}

void BM_BoardFrame(benchmark::State& state) {
  const double ratio = double(state.range(0));
  Canvas c = Canvas::image(int(kW * ratio), int(kH * ratio));
  boardFrame(c, ratio, nullptr);  // warm the picture and text caches
  for (auto _ : state) {
    boardFrame(c, ratio, nullptr);
    // Flushed inside the loop so that any drawing cairo still has pending is counted in this
    // frame.
    cairo_surface_flush(c.surface());
  }
}
BENCHMARK(BM_BoardFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BoardFrameWithPictureUnits(benchmark::State& state) {
  const double ratio = double(state.range(0));
  Canvas c = Canvas::image(int(kW * ratio), int(kH * ratio));
  Picture tokens[4];
  // Fetched before the timing, so the loop measures drawing the four pictures and not loading
  // them.
  for (int i = 0; i < 4; ++i)
    tokens[i] = shared().pictures.get("/art/balls/t" + std::to_string(i) + ".webp");
  boardFrame(c, ratio, tokens);
  for (auto _ : state) {
    boardFrame(c, ratio, tokens);
    cairo_surface_flush(c.surface());
  }
}
BENCHMARK(BM_BoardFrameWithPictureUnits)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) {
  const double ratio = double(state.range(0));
  Canvas c = Canvas::image(int(kW * ratio), int(kH * ratio));
  mapFrame(c, ratio, 0);
  double t = 0;
  for (auto _ : state) {
    // Time moves on 16 ms a pass, so the pulsing node's radius keeps changing and the frames are
    // not identical.
    mapFrame(c, ratio, t += 0.016);
    cairo_surface_flush(c.surface());
  }
}
BENCHMARK(BM_MapFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A line the cache has not seen: shaping and drawing from scratch.
void BM_TextNewLine(benchmark::State& state) {
  Canvas c = Canvas::image(400, 100);
  int n = 0;
  for (auto _ : state)
    shared().text->draw(c, "Level " + std::to_string(n++), {10, 50},
                        {.font = {.size = 28, .weight = FontWeight::Bold}});
}
BENCHMARK(BM_TextNewLine)->Unit(benchmark::kMicrosecond);

// Text and font stay the same, so at most the first pass has to shape the line.
void BM_TextCachedLine(benchmark::State& state) {
  Canvas c = Canvas::image(400, 100);
  for (auto _ : state)
    shared().text->draw(c, "Level 7", {10, 50}, {.font = {.size = 28, .weight = FontWeight::Bold}});
}
BENCHMARK(BM_TextCachedLine)->Unit(benchmark::kMicrosecond);

void BM_DecodeScenePicture(benchmark::State& state) {
  // Read once outside the loop, and decoded directly rather than through the picture cache, which
  // leaves only the decoding in the timing.
  const auto bytes = shared().store.read("/art/sort/scene.webp").value_or("");
  for (auto _ : state)
    benchmark::DoNotOptimize(Picture::decode(bytes));
}
BENCHMARK(BM_DecodeScenePicture)->Unit(benchmark::kMillisecond);

void BM_TextEngineStart(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = TextEngine::create(shared().store);
    // Measuring a word makes the engine do real text work, so anything it puts off until first use
    // is counted; its destruction at the end of the pass is timed as well.
    benchmark::DoNotOptimize(engine->measure("pellora", {}));
  }
}
BENCHMARK(BM_TextEngineStart)->Unit(benchmark::kMillisecond);

}  // namespace
