// RasterCache: what elements paint of their own (decorations and text, not their children),
// kept as pictures at device resolution, so that painting a still element again is one copy
// to whole pixels. Keys describe everything that changes the picture; the cache holds a
// reference to the text layout and the picture each raster was made from, so their addresses,
// which are part of keys, cannot be reused by something else while the raster lives.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "ui/style.h"

using PangoLayout = struct _PangoLayout;

namespace pellora::ui {

class RasterCache {
 public:
  struct Raster {
    cairo_surface_t* surface = nullptr;  // ARGB32; owned by the cache
    Point origin;                        // its top left, logical pixels from the element's box
    double scale = 1;                    // raster pixels per logical pixel
    Point phase;                         // where a logical whole pixel falls inside a raster pixel
  };

  explicit RasterCache(std::size_t byteBudget = 32u << 20) : budget_(byteBudget) {}
  ~RasterCache();
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  [[nodiscard]] const Raster* find(const std::string& key);
  // Keeps a raster (taking over its surface), holding `layout` and `picture` (either may be
  // null) for as long as it is kept.
  const Raster& keep(const std::string& key, Raster raster, PangoLayout* layout,
                     cairo_surface_t* picture);

  [[nodiscard]] std::size_t size() const { return rasters_.size(); }
  [[nodiscard]] std::size_t made() const { return made_; }
  void clear();

 private:
  struct Entry {
    Raster raster;
    PangoLayout* layout = nullptr;
    cairo_surface_t* picture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
  };
  void drop(std::unordered_map<std::string, Entry>::iterator it);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, Entry> rasters_;
  std::uint64_t clock_ = 0;
  std::size_t made_ = 0;
};

}  // namespace pellora::ui
