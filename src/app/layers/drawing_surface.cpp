#include "app/layers/drawing_surface.h"

#include <memory>

#include "gfx/pixels.h"

namespace pellora::app {

void DrawingSurface::resize(double width, double height, double ratio) {
  const PixelSize wanted = surfacePixels(width, height, ratio);
  ratio_ = ratio;
  if (wanted == pixels_) return;
  pixels_ = wanted;
  // The pixels are made when first painted: a surface hidden under the splash costs nothing.
  canvas_.reset();
}

gfx::Canvas& DrawingSurface::beginFrame() {
  if (!canvas_) {
    if (pixels_.width <= 0 || pixels_.height <= 0) pixels_ = {1, 1};
    // Opaque pixels: the surface is always fully painted, and compositing it is a plain copy.
    canvas_ = std::make_unique<gfx::Canvas>(gfx::opaqueCanvas(pixels_.width, pixels_.height));
    canvas_->clear(kPageBackground);
  }
  canvas_->resetTransform();
  canvas_->scale(ratio_, ratio_);
  return *canvas_;
}

void DrawingSurface::paintOnto(gfx::Canvas& target) const {
  if (canvas_) {
    gfx::replacePixels(target, *canvas_);
  } else {  // not painted since its size was set: the page background it would hold
    target.fillRect(
        {0, 0, static_cast<double>(target.pixelWidth()), static_cast<double>(target.pixelHeight())},
        kPageBackground);
  }
}

}  // namespace pellora::app
