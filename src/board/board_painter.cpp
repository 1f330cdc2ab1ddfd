#include "board/board_painter.h"

#include <algorithm>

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
  // Only an unturned transform maps the cached pixels one to one; anything else paints afresh.
  if (m.b != 0 || m.c != 0 || canvas.globalAlpha() < 1) {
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
  }
  gfx::CanvasSave saved(canvas);
  canvas.resetTransform();
  canvas.drawPicture(
      cached_, {0, 0, static_cast<double>(key.pixelWidth), static_cast<double>(key.pixelHeight)},
      gfx::PictureQuality::Fast);
}

void BoardPainter::paintStream(gfx::Canvas& canvas, const StreamLine& line, gfx::Color colour) {
  canvas.beginPath();
  canvas.moveTo(line.from.x, line.from.y);
  canvas.lineTo(line.to.x, line.to.y);
  canvas.stroke(colour, lineOf(line.width));
}

void BoardPainter::paintSpark(gfx::Canvas& canvas, const Spark& spark) {
  canvas.setGlobalAlpha(sparkOpacity(spark));
  canvas.fillRect({spark.x - 3, spark.y - 3, 6, 6}, spark.col);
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
