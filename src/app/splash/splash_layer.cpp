#include "app/splash/splash_layer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/frame/frame_math.h"
#include "app/layers/drawing_surface.h"

namespace pellora::app {

namespace {

gfx::Font splashFont() {
  gfx::Font font;
  font.size = kSplashTextSize;
  font.weight = gfx::FontWeight::SemiBold;
  font.spacing = gfx::LetterSpacing::em(0.12);
  font.upperCase = true;
  return font;
}

}  // namespace

SplashPlacement placeSplash(gfx::Size window, double logoAspect, double textHeight) {
  const double logoWidth = logoAspect > 0 ? std::min(kLogoShare * window.width, kLogoMaxWidth) : 0;
  const double logoHeight = logoWidth * logoAspect;
  const double gap = logoHeight > 0 ? kSplashTextGap : 0;
  const double top = (window.height - (logoHeight + gap + textHeight)) / 2;
  SplashPlacement placement;
  if (logoHeight > 0) {
    placement.logo = {(window.width - logoWidth) / 2, top, logoWidth, logoHeight};
  }
  placement.text = {window.width / 2, top + logoHeight + gap};
  return placement;
}

void SplashLayer::startFading() {
  if (!fading()) fadeStart_ = clock_.now();
}

void SplashLayer::takeAway() {
  gone_ = true;
}

double SplashLayer::opacity() const {
  if (gone_) return 0;
  return fading() ? splashOpacity(clock_.now() - fadeStart_) : 1.0;
}

void SplashLayer::draw(gfx::Canvas& canvas, gfx::Size window) {
  const double alpha = gone_ ? 0 : shown_;
  if (alpha <= 0) return;
  canvas.setGlobalAlpha(canvas.globalAlpha() * alpha);
  canvas.fillRect({0, 0, window.width, window.height}, kPageBackground);

  const gfx::Picture& natural = pictures_.get(kLogoPath);
  const double aspect = natural.empty() || natural.width() == 0
                            ? 0
                            : static_cast<double>(natural.height()) / natural.width();
  const gfx::Font font = splashFont();
  const std::string maker = std::string(kSplashMaker) + " ";
  const std::array<gfx::TextSpan, 2> spans = {gfx::TextSpan{maker, kSplashMakerColor},
                                              gfx::TextSpan{kSplashAuthor, kSplashAuthorColor}};
  const gfx::TextMetrics line = text_.measure(maker + std::string(kSplashAuthor), font);
  const SplashPlacement at = placeSplash(window, aspect, line.height);

  if (!at.logo.empty()) {
    // The smaller of the two that still has a pixel for every pixel shown, so it stays sharp.
    const double scale = std::hypot(canvas.transform().a, canvas.transform().b);
    const bool larger = at.logo.width * scale > natural.width() + 0.5;
    const gfx::Picture& large = larger ? pictures_.get(kLogoPath2x) : natural;
    canvas.drawPicture(large.empty() ? natural : large, at.logo);
  }
  gfx::TextStyle style;
  style.font = font;
  style.align = gfx::TextAlign::Center;
  style.baseline = gfx::TextBaseline::Top;
  text_.drawSpans(canvas, spans, at.text, style);
}

void paintSplashAlone(gfx::Canvas& canvas, SplashLayer& splash, gfx::Size window, double ratio) {
  if (window.width <= 0 || window.height <= 0) return;
  const auto [sx, sy] = deviceScale(window.width, window.height, cappedRatio(ratio),
                                    {canvas.pixelWidth(), canvas.pixelHeight()});
  gfx::CanvasSave saved(canvas);
  canvas.resetTransform();
  canvas.scale(sx, sy);
  splash.tick(0);
  splash.draw(canvas, window);
}

}  // namespace pellora::app
