#include "app/splash/splash_layer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/frame/frame_math.h"
#include "app/layers/drawing_surface.h"

namespace pellora::app {

namespace {

gfx::Picture decoded(const AssetStore& assets, std::string_view path) {
  const std::optional<std::string> bytes = assets.read(path);
  return bytes ? gfx::Picture::decode(*bytes) : gfx::Picture{};
}

// The smaller of a picture and its double that still has a device pixel for every pixel
// shown at `deviceWidth`, so it stays sharp; the smaller one when the double is missing.
const gfx::Picture& sharpest(const gfx::Picture& natural, const gfx::Picture& twice,
                             double deviceWidth) {
  return deviceWidth > natural.width() + 0.5 && !twice.empty() ? twice : natural;
}

// `r` moved to begin on a whole device pixel, when the transform only scales and moves.
gfx::Rect onDevicePixels(gfx::Rect r, const gfx::Transform& t) {
  if (t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0) return r;
  r.x = (std::round(t.a * r.x + t.e) - t.e) / t.a;
  r.y = (std::round(t.d * r.y + t.f) - t.f) / t.d;
  return r;
}

}  // namespace

SplashPictures loadSplashPictures(const AssetStore& assets, SplashSizes sizes) {
  SplashPictures pictures;
  if (sizes != SplashSizes::Doubles) {
    pictures.logo = decoded(assets, kLogoPath);
    pictures.line = decoded(assets, kSplashLinePath);
  }
  if (sizes != SplashSizes::Natural) {
    pictures.logo2x = decoded(assets, kLogoPath2x);
    pictures.line2x = decoded(assets, kSplashLinePath2x);
  }
  return pictures;
}

void addDoubles(SplashPictures& pictures, const SplashPictures& doubles) {
  pictures.logo2x = doubles.logo2x;
  pictures.line2x = doubles.line2x;
}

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

  const gfx::Picture& logo = pictures_.logo;
  const double aspect = logo.width() == 0 ? 0 : static_cast<double>(logo.height()) / logo.width();
  // The line's own height: its picture at pixel ratio 1 less the clear room around it.
  const gfx::Picture& line = pictures_.line;
  const double lineHeight = line.empty() ? 0 : line.height() - 2 * kSplashLineMargin;
  const SplashPlacement at = placeSplash(window, aspect, lineHeight);

  const gfx::Transform transform = canvas.transform();
  const double scale = std::hypot(transform.a, transform.b);
  if (!at.logo.empty()) {
    canvas.drawPicture(sharpest(logo, pictures_.logo2x, at.logo.width * scale), at.logo);
  }
  if (!line.empty()) {
    // Either picture is shown at its own size in logical pixels and starts on a whole device
    // pixel, so at its own pixel ratio it is copied pixel for pixel.
    const gfx::Picture& shown = sharpest(line, pictures_.line2x, line.width() * scale);
    const double ratio = &shown == &line ? 1 : 2;
    const double width = shown.width() / ratio, height = shown.height() / ratio;
    canvas.drawPicture(
        shown, onDevicePixels({at.text.x - width / 2, at.text.y - kSplashLineMargin, width, height},
                              transform));
  }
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
