/*
 * Works out a raster's memory size and passes it on with the raster, for the budget.
 */
#include "ui/raster_cache.h"

#include <utility>

namespace pellora::ui {

const RasterCache::Raster& RasterCache::keep(const std::string& key, Raster raster,
                                             CacheOwner owner) {
  // Measured before the move below empties the handle; the stride includes row padding.
  cairo_surface_t* s = raster.surface.get();
  const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
                            static_cast<std::size_t>(cairo_image_surface_get_height(s));
  return rasters_.keep(key, std::move(raster), bytes, owner);
}

}  // namespace pellora::ui
