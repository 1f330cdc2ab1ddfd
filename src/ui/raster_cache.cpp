#include "ui/raster_cache.h"

#include <glib-object.h>

#include <algorithm>

namespace pellora::ui {

RasterCache::~RasterCache() {
  clear();
}

void RasterCache::clear() {
  while (!rasters_.empty())
    drop(rasters_.begin());
}

void RasterCache::drop(std::unordered_map<std::string, Entry>::iterator it) {
  cairo_surface_destroy(it->second.raster.surface);
  if (it->second.layout) g_object_unref(it->second.layout);
  if (it->second.picture) cairo_surface_destroy(it->second.picture);
  bytes_ -= it->second.bytes;
  rasters_.erase(it);
}

const RasterCache::Raster* RasterCache::find(const std::string& key) {
  const auto it = rasters_.find(key);
  if (it == rasters_.end()) return nullptr;
  it->second.used = ++clock_;
  return &it->second.raster;
}

const RasterCache::Raster& RasterCache::keep(const std::string& key, Raster raster,
                                             PangoLayout* layout, cairo_surface_t* picture) {
  if (const auto it = rasters_.find(key); it != rasters_.end()) drop(it);
  const std::size_t bytes =
      static_cast<std::size_t>(cairo_image_surface_get_stride(raster.surface)) *
      static_cast<std::size_t>(cairo_image_surface_get_height(raster.surface));
  while (!rasters_.empty() && bytes_ + bytes > budget_)
    drop(std::ranges::min_element(rasters_, {}, [](const auto& kv) { return kv.second.used; }));
  if (layout) g_object_ref(layout);
  if (picture) cairo_surface_reference(picture);
  ++made_;
  bytes_ += bytes;
  Entry& e = rasters_[key];
  e = Entry{raster, layout, picture, bytes, ++clock_};
  return e.raster;
}

}  // namespace pellora::ui
