#include "app/splash/splash_line.h"

#include <array>
#include <cmath>
#include <string>

namespace pellora::app {

gfx::Font splashFont() {
  gfx::Font font;
  font.size = kSplashTextSize;
  font.weight = gfx::FontWeight::SemiBold;
  font.spacing = gfx::LetterSpacing::em(0.12);
  font.upperCase = true;
  return font;
}

gfx::Picture drawSplashLine(gfx::TextEngine& text, double ratio) {
  const gfx::Font font = splashFont();
  const std::string maker = std::string(kSplashMaker) + " ";
  const std::array<gfx::TextSpan, 2> spans = {gfx::TextSpan{maker, kSplashMakerColor},
                                              gfx::TextSpan{kSplashAuthor, kSplashAuthorColor}};
  const gfx::TextMetrics line = text.measure(maker + std::string(kSplashAuthor), font);
  const int width = static_cast<int>(std::ceil((line.width + 2 * kSplashLineMargin) * ratio));
  // The height to the nearest pixel: at ratio 1 it gives the splash the line's height, as
  // near to the line's own as whole pixels allow.
  const int height = static_cast<int>(std::lround((line.height + 2 * kSplashLineMargin) * ratio));
  gfx::Canvas canvas = gfx::Canvas::image(width, height);
  canvas.scale(ratio, ratio);
  gfx::TextStyle style;
  style.font = font;
  style.align = gfx::TextAlign::Center;
  style.baseline = gfx::TextBaseline::Top;
  text.drawSpans(canvas, spans, {width / ratio / 2, kSplashLineMargin}, style);
  return canvas.toPicture();
}

}  // namespace pellora::app
