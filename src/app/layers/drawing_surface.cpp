#include "app/layers/drawing_surface.h"

#include <algorithm>

namespace pellora::app {

void DrawingSurface::resize(double width, double height, double ratio) {
  const PixelSize wanted = surfacePixels(width, height, ratio);
  ratio_ = ratio;
  if (canvas_ && wanted == pixels_) return;
  pixels_ = wanted;
  // Opaque pixels: the surface is always fully painted, and compositing it is a plain copy.
  canvas_.reset();
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, wanted.width),
                                            std::max(1, wanted.height)));
  canvas_ = std::make_unique<gfx::Canvas>(surface_.get());
  canvas_->clear(kPageBackground);
}

gfx::Canvas& DrawingSurface::beginFrame() {
  if (!canvas_) resize(1, 1, 1);
  canvas_->resetTransform();
  canvas_->scale(ratio_, ratio_);
  return *canvas_;
}

void DrawingSurface::paintOnto(gfx::Canvas& target) const {
  if (!canvas_) return;
  cairo_t* cr = target.native();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  const double sx = static_cast<double>(target.pixelWidth()) / std::max(1, pixels_.width);
  const double sy = static_cast<double>(target.pixelHeight()) / std::max(1, pixels_.height);
  if (sx != 1.0 || sy != 1.0) cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, surface_.get(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace pellora::app
