#include "app/layers/drawing_surface.h"

#include <memory>

#include "gfx/pixels.h"

namespace pellora::app {

void DrawingSurface::resize(double width, double height, double ratio) {
  const PixelSize wanted = surfacePixels(width, height, ratio);
  ratio_ = ratio;
  if (canvas_ && wanted == pixels_) return;
  pixels_ = wanted;
  // Opaque pixels: the surface is always fully painted, and compositing it is a plain copy.
  canvas_.reset();
  canvas_ = std::make_unique<gfx::Canvas>(gfx::opaqueCanvas(wanted.width, wanted.height));
  canvas_->clear(kPageBackground);
}

gfx::Canvas& DrawingSurface::beginFrame() {
  if (!canvas_) resize(1, 1, 1);
  canvas_->resetTransform();
  canvas_->scale(ratio_, ratio_);
  return *canvas_;
}

void DrawingSurface::paintOnto(gfx::Canvas& target) const {
  if (canvas_) gfx::replacePixels(target, *canvas_);
}

}  // namespace pellora::app
