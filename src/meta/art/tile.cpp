#include "meta/art/tile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "gfx/pixels.h"
#include "meta/art/motif.h"

namespace pellora::meta {
namespace {

constexpr int kFaintMotifs = 6;
constexpr double kFaintAlpha = 0.18;
constexpr int kRampSteps = 1024;

// The device pixels per user unit of the canvas' transform (its larger axis scale).
double deviceScale(const gfx::Canvas& canvas) {
  const gfx::Transform t = canvas.transform();
  const double s = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
  return std::isfinite(s) && s > 0 ? std::min(s, 16.0) : 1.0;
}

std::uint32_t premultiplied(gfx::Color c) {
  const auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * c.a)); };
  return (static_cast<std::uint32_t>(std::lround(c.a * 255)) << 24) | (channel(c.r) << 16) |
         (channel(c.g) << 8) | channel(c.b);
}

// The background's gradient from `from` at (0, 0) to `to` at (w, h), as a picture of
// pw × ph pixels covering that rectangle. Worked out per pixel from a table of the ramp:
// Cairo's own gradients cost several times more than all the rest of a tile.
gfx::Picture diagonalGradient(double w, double h, int pw, int ph, gfx::Color from, gfx::Color to) {
  std::array<std::uint32_t, kRampSteps + 1> ramp{};
  for (int i = 0; i <= kRampSteps; ++i)
    ramp[static_cast<std::size_t>(i)] = premultiplied(from.mixed(to, double(i) / kRampSteps));
  // t = (x·w + y·h) / (w² + h²) at each pixel centre (x, y) in user units.
  const double norm = w * w + h * h;
  const double dx = (w / pw) * w / norm * kRampSteps;
  const double dy = (h / ph) * h / norm * kRampSteps;
  return gfx::pictureFromRows(pw, ph, [&](int y, std::span<std::uint32_t> row) {
    const double start = 0.5 * dx + (y + 0.5) * dy;
    for (std::size_t x = 0; x < row.size(); ++x) {
      const double t = std::clamp(start + static_cast<double>(x) * dx, 0.0, double(kRampSteps));
      row[x] = ramp[static_cast<std::size_t>(t + 0.5)];
    }
  });
}

// The six faint motifs. They are all alike, so one is drawn on a small picture of its own (at
// the faint alpha, so that its parts add up as they would on the tile) and copied six times.
void drawFaintMotifs(gfx::Canvas& canvas, double w, double h, std::string_view motif,
                     gfx::Color light) {
  const auto names = motifNames();
  if (std::find(names.begin(), names.end(), motif) == names.end()) return;
  const double size = 0.12 * w;
  const double scale = deviceScale(canvas);
  // Every motif stays within 1.2 sizes of its centre, strokes included.
  const double half = std::ceil(1.2 * size * scale + 2);
  const int pixels = static_cast<int>(2 * half);
  gfx::Canvas sprite = gfx::Canvas::image(pixels, pixels);
  sprite.setGlobalAlpha(kFaintAlpha);
  sprite.scale(scale, scale);
  drawMotif(sprite, motif, half / scale, half / scale, size, light, light);
  const gfx::Picture picture = sprite.toPicture();
  const double extent = pixels / scale;
  for (int k = 0; k < kFaintMotifs; ++k) {
    const double x = ((37 * k) % 100) / 100.0 * w;
    const double y = ((61 * k) % 100) / 100.0 * h;
    canvas.drawPicture(picture, gfx::Rect{x - half / scale, y - half / scale, extent, extent},
                       gfx::PictureQuality::Fast);
  }
}

}  // namespace

gfx::Color paletteColor(std::string_view text) {
  return gfx::Color::parse(text).value_or(gfx::Color::transparent());
}

void drawTile(gfx::Canvas& canvas, double w, double h, const Palette& palette,
              std::string_view motif, std::string_view style) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
  const double side = std::min(w, h);
  const double scale = deviceScale(canvas);
  const gfx::Color light = paletteColor(palette.light);
  {
    gfx::CanvasSave saved(canvas);
    canvas.beginPath();
    canvas.roundRect(gfx::Rect{0, 0, w, h}, 0.16 * side);
    canvas.clip();
    const int pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    const int ph = std::max(1, static_cast<int>(std::ceil(h * scale)));
    canvas.drawPicture(
        diagonalGradient(w, h, pw, ph, paletteColor(palette.base), paletteColor(palette.deep)),
        gfx::Rect{0, 0, pw / scale, ph / scale}, gfx::PictureQuality::Fast);
  }
  if (style == "deluxe") {
    canvas.beginPath();
    canvas.roundRect(gfx::Rect{2, 2, w - 4, h - 4}, 0.14 * side);
    canvas.stroke(gfx::Color::rgb(0xff, 0xe4, 0x8a), gfx::StrokeStyle{std::max(2.0, 0.05 * w)});
  }
  drawFaintMotifs(canvas, w, h, motif, light);
  drawMotif(canvas, motif, w / 2, h / 2, 0.3 * side, light, paletteColor(palette.accent));
  canvas.beginPath();
}

gfx::Canvas paintTile(double w, double h, double ratio, const Palette& palette,
                      std::string_view motif, std::string_view style) {
  const double r = std::clamp(std::isfinite(ratio) ? ratio : 1.0, 1.0, 2.0);
  gfx::Canvas canvas = gfx::Canvas::image(std::max(1, static_cast<int>(std::lround(w * r))),
                                          std::max(1, static_cast<int>(std::lround(h * r))));
  canvas.scale(r, r);
  drawTile(canvas, w, h, palette, motif, style);
  return canvas;
}

}  // namespace pellora::meta
