// SVG drawings rendered with librsvg. The game itself draws none while it runs (its drawings
// are rendered when it is built), so only the tools and tests that need it link this.
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "gfx/picture.h"

namespace pellora::gfx {
namespace {

constexpr int kMaxSide = 8192;  // as for the other decoders

}  // namespace

Picture Picture::decodeSvg(std::string_view bytes, int width, int height) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                 bytes.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return {};
  }
  gdouble ownWidth = 0, ownHeight = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &ownWidth, &ownHeight) || ownWidth <= 0 ||
      ownHeight <= 0) {
    // Only a viewBox: take its size.
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength w, h;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &viewBox);
    if (hasViewBox) {
      ownWidth = viewBox.width;
      ownHeight = viewBox.height;
    }
  }
  if (ownWidth <= 0 || ownHeight <= 0) {
    g_object_unref(handle);
    return {};
  }
  if (width <= 0 && height <= 0) {
    width = static_cast<int>(std::ceil(ownWidth));
    height = static_cast<int>(std::ceil(ownHeight));
  } else if (width <= 0) {
    width = std::max(1, static_cast<int>(std::lround(height * ownWidth / ownHeight)));
  } else if (height <= 0) {
    height = std::max(1, static_cast<int>(std::lround(width * ownHeight / ownWidth)));
  }
  cairo_surface_t* surface = width <= kMaxSide && height <= kMaxSide
                                 ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)
                                 : nullptr;
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    if (surface) cairo_surface_destroy(surface);
    g_object_unref(handle);
    return {};
  }
  // Stretch the drawing's own box over the whole surface.
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, width / ownWidth, height / ownHeight);
  const RsvgRectangle viewport{0, 0, ownWidth, ownHeight};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (error) g_error_free(error);
  if (!ok) {
    cairo_surface_destroy(surface);
    return {};
  }
  return Picture::adopt(surface);
}

}  // namespace pellora::gfx
