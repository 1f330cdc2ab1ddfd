#include "board/board_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/pixels.h"
#include "gfx/text.h"

namespace pellora {

gfx::Rect backdropPlace(double W, double H) {
  const double S = std::max(W, 0.62 * H);
  return {(W - S) / 2, 0.3 * H - 0.6 * S, S, S};
}

void BoardPainter::paintBackgroundAfresh(gfx::Canvas& canvas, double W, double H,
                                         std::array<gfx::Color, 2> bg, const gfx::Picture& scene) {
  canvas.fillRect({0, 0, W, H}, gfx::Gradient::linear({0, 0}, {0, H}, {{0, bg[0]}, {1, bg[1]}}));
  if (!scene.empty()) canvas.drawPicture(scene, backdropPlace(W, H));
}

void BoardPainter::paintBackground(gfx::Canvas& canvas, double W, double H,
                                   std::array<gfx::Color, 2> bg, const gfx::Picture& scene) {
  const gfx::Transform m = canvas.transform();
  // Only an unturned, unflipped transform maps the cached pixels one to one, and only an opaque
  // gradient may replace what lies under it; anything else paints afresh.
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || canvas.globalAlpha() < 1 || bg[0].a < 1 ||
      bg[1].a < 1) {
    paintBackgroundAfresh(canvas, W, H, bg, scene);
    return;
  }
  const SceneKey key{canvas.pixelWidth(), canvas.pixelHeight(), m, W, H, bg, scene.native()};
  if (cached_.empty() || !(key == cachedKey_)) {
    gfx::Canvas layer = gfx::Canvas::image(key.pixelWidth, key.pixelHeight);
    layer.setTransform(m);
    paintBackgroundAfresh(layer, W, H, bg, scene);
    cached_ = layer.toPicture();
    cachedKey_ = key;
    cachedScene_ = scene;
    // The backdrop drawn at this size lives on in the cache; its resampled copy (the size of
    // the window at its pixel ratio) is not needed until the next rebuild.
    scene.dropScaled();
  }
  copyBackground(canvas, m.apply({0, 0}), m.apply({W, H}));
}

void BoardPainter::copyBackground(gfx::Canvas& canvas, gfx::Point from, gfx::Point to) const {
  // The cache has the surface's size and lines up with it pixel for pixel. Inside the board's whole
  // pixels the cached background is opaque, so replacing those pixels equals laying it over them,
  // and costs less. Everywhere else on the surface (the partly covered pixels at the board's edges,
  // a backdrop reaching past them) it is laid over.
  const double x0 = std::ceil(from.x), y0 = std::ceil(from.y);
  const double x1 = std::floor(to.x), y1 = std::floor(to.y);
  gfx::overlayPixels(canvas, cached_, {x0, y0, x1 - x0, y1 - y0});
}

void BoardPainter::paintTubes(gfx::Canvas& canvas, const TubeLook& look,
                              std::span<const TubeDraw> tubes) {
  sprites_.beginFrame();
  for (const TubeDraw& d : tubes) {
    if (d.stream) {
      const gfx::Color colour =
          d.streamColor < look.palette.size() ? look.palette[d.streamColor] : gfx::Color::white();
      paintStream(canvas, *d.stream, colour);
    }
    if (d.still && d.angle == 0)
      sprites_.paint(canvas, look, d.at, d.units, d.golden);
    else
      paintTube(canvas, look, d.at, d.angle, d.units, d.golden);
  }
}

void BoardPainter::paintStream(gfx::Canvas& canvas, const StreamLine& line, gfx::Color colour) {
  canvas.beginPath();
  canvas.moveTo(line.from.x, line.from.y);
  canvas.lineTo(line.to.x, line.to.y);
  canvas.stroke(colour, lineOf(line.width));
}

void BoardPainter::paintPlate(gfx::Canvas& canvas, const TubeLayout& places, gfx::Color colour) {
  if (places.pos.empty() || !(places.tw > 0)) return;
  double x0 = places.pos[0].x, x1 = x0, y0 = places.pos[0].y, y1 = y0;
  for (const gfx::Point& p : places.pos) {
    x0 = std::min(x0, p.x - places.tw / 2);
    x1 = std::max(x1, p.x + places.tw / 2);
    y0 = std::min(y0, p.y - places.th);
    y1 = std::max(y1, p.y);
  }
  const double pad = std::max(14.0, 0.45 * places.tw);
  const gfx::Rect plate{x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
  const double radius = std::min(28.0, pad * 1.2);
  gfx::CanvasSave saved(canvas);
  const gfx::Color glow = shade(colour, 0.45);
  for (int ring = 3; ring >= 1; --ring) {  // the glow: wider rings, fainter
    const double out = 4.0 * ring;
    canvas.beginPath();
    canvas.roundRect({plate.x - out, plate.y - out, plate.width + 2 * out, plate.height + 2 * out},
                     gfx::CornerRadii(radius + out));
    canvas.fill(gfx::Color::rgb(glow.r, glow.g, glow.b, 0.07 * (4 - ring)));
  }
  canvas.beginPath();
  canvas.roundRect(plate, gfx::CornerRadii(radius));
  canvas.fill(gfx::Color::rgb(colour.r, colour.g, colour.b, 0.75));
  canvas.stroke(gfx::Color::rgb(glow.r, glow.g, glow.b, 0.8), lineOf(2));
}

void BoardPainter::paintSpark(gfx::Canvas& canvas, const Spark& spark) {
  canvas.setGlobalAlpha(sparkOpacity(spark));
  canvas.fillRect({spark.x - 3, spark.y - 3, 6, 6}, spark.col);
}

void BoardPainter::paintKeyHint(gfx::Canvas& canvas, std::string_view digit, gfx::Point centre) {
  constexpr double kRadius = 12;
  canvas.beginPath();
  canvas.arc(centre.x, centre.y, kRadius, 0, 2 * std::numbers::pi);
  canvas.fill(gfx::Color::rgb(0x13, 0x18, 0x24, 0.6));
  if (text_ == nullptr) return;
  gfx::TextStyle style;
  style.font.size = 15;
  style.font.weight = gfx::FontWeight::Bold;
  style.paint.fill = gfx::Color::rgb(0xf4, 0xf7, 0xff);
  style.align = gfx::TextAlign::Center;
  style.baseline = gfx::TextBaseline::Middle;
  text_->draw(canvas, digit, centre, style);
}

void BoardPainter::paintWord(gfx::Canvas& canvas, const FloatingWord& word, double W, double H) {
  if (text_ == nullptr) return;
  const WordLook look = wordLook(word, H);
  canvas.setGlobalAlpha(look.opacity);
  gfx::TextStyle style;
  style.font.size = look.size;
  style.font.weight = gfx::FontWeight::Bold;
  style.paint = {kWordFill, kWordOutline, 8};
  style.align = gfx::TextAlign::Center;
  style.baseline = gfx::TextBaseline::Middle;
  text_->draw(canvas, word.text, {W / 2, look.centreY}, style);
}

}  // namespace pellora
