/*
 * Makes canvases over opaque surfaces, moves pixels between canvases and builds pictures from
 * rows. replacePixels and overlayPixels draw through the target's Cairo context under an identity
 * matrix, between save and restore, while copyPixelBoxes and pictureFromRows write surface memory
 * directly. Direct writes need the surface flushed before and marked dirty after, or Cairo may
 * work from stale pixels.
 */
#include "gfx/pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace pellora::gfx {
namespace {

Canvas adoptedCanvas(cairo_surface_t* surface) {
  Canvas canvas(surface);
  cairo_surface_destroy(surface);  // the canvas' context keeps its own reference
  return canvas;
}

}  // namespace

Canvas opaqueCanvas(int width, int height) {
  // A width or height of zero or less becomes 1, so the canvas has at least one pixel.
  return adoptedCanvas(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1)));
}

Canvas canvasOverPixels(unsigned char* data, int width, int height, int stride) {
  return adoptedCanvas(
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, height, stride));
}

void replacePixels(Canvas& target, const Canvas& source) {
  cairo_t* cr = target.native();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // A source 100 pixels wide over a target of 200 gives sx = 2. Equal sizes skip the scale and
  // copy one to one.
  const double sx = static_cast<double>(target.pixelWidth()) / std::max(1, source.pixelWidth());
  const double sy = static_cast<double>(target.pixelHeight()) / std::max(1, source.pixelHeight());
  if (sx != 1.0 || sy != 1.0) cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, source.surface(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

void overlayPixels(Canvas& target, const Picture& picture, Rect opaque) {
  if (picture.empty()) return;
  const double w = std::max(0.0, opaque.width), h = std::max(0.0, opaque.height);
  cairo_t* cr = target.native();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // The current path is not part of what cairo_save keeps, so a leftover path would join the fill.
  cairo_new_path(cr);
  cairo_set_source_surface(cr, picture.native(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, opaque.x, opaque.y, w, h);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Under even-odd the area inside both rectangles is left out, so blending covers the picture
  // except `opaque`. That rectangle has to lie within the picture: a part sticking out would be
  // inside only one rectangle and be filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, picture.width(), picture.height());
  cairo_rectangle(cr, opaque.x, opaque.y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void copyPixelBoxes(Canvas& target, Canvas& source, std::span<const PixelRect> boxes) {
  const PixelRows from = finishedPixels(source);
  const PixelRows to = finishedPixels(target);
  // An image canvas keeps alpha in the top byte, where an opaque one keeps nothing defined.
  const bool setAlpha = cairo_image_surface_get_format(target.surface()) == CAIRO_FORMAT_ARGB32;
  const int width = std::min(from.width, to.width), height = std::min(from.height, to.height);
  for (const PixelRect& box : boxes) {
    // Clamping both edges clips the box: x = -5 with width 20 becomes 0 to 15, and a box wholly
    // outside ends with x1 <= x0.
    const int x0 = std::clamp(box.x, 0, width), x1 = std::clamp(box.x + box.width, 0, width);
    const int y0 = std::clamp(box.y, 0, height), y1 = std::clamp(box.y + box.height, 0, height);
    if (x1 <= x0 || y1 <= y0) continue;
    const auto bytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
      unsigned char* row = to.data + static_cast<std::ptrdiff_t>(y) * to.stride + x0 * 4;
      std::memcpy(row, from.data + static_cast<std::ptrdiff_t>(y) * from.stride + x0 * 4, bytes);
      if (setAlpha) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < x1 - x0; ++x)
          pixels[x] |= 0xff000000u;
      }
    }
    cairo_surface_mark_dirty_rectangle(target.surface(), x0, y0, x1 - x0, y1 - y0);
  }
}

PixelRows finishedPixels(Canvas& canvas) {
  cairo_surface_t* s = canvas.surface();
  cairo_surface_flush(s);
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_width(s),
          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s)};
}

Picture pictureFromRows(int width, int height,
                        const std::function<void(int y, std::span<std::uint32_t> row)>& row) {
  // The handle frees the surface on an early return or if `row` throws. New image surfaces start
  // zeroed, so pixels the callback skips stay transparent.
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y)
    row(y,
        std::span(reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride),
                  static_cast<std::size_t>(width)));
  cairo_surface_mark_dirty(surface.get());
  // adopt consumes a reference, so it is given an extra one; the handle drops its own on return.
  return Picture::adopt(cairo_surface_reference(surface.get()));
}

}  // namespace pellora::gfx
