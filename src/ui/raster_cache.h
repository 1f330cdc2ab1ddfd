// RasterCache: what elements paint of their own (decorations and text, not their children),
// kept as pictures at device resolution, so that painting a still element again is one copy
// to whole pixels. Keys describe everything that changes the picture; each raster holds the
// shaped text and the picture it was made from, so their addresses, which are part of keys,
// cannot be reused by something else while the raster lives. At most kBudget bytes are kept
// (see KeptSurfaces: the least recently used go first, and a layer's release drops what only
// it used).
#pragma once

#include <cstddef>
#include <string>

#include "gfx/cairo_handles.h"
#include "gfx/picture.h"
#include "ui/kept_surfaces.h"
#include "ui/style.h"
#include "ui/text_shaper.h"

namespace pellora::ui {

class RasterCache {
 public:
  struct Raster {
    gfx::SurfaceHandle surface;  // ARGB32
    Point origin;                // its top left, logical pixels from the element's box
    double scale = 1;            // raster pixels per logical pixel
    Point phase;                 // where a logical whole pixel falls inside a raster pixel
    ShapedText text;             // what it was made from (held for its address in the key)
    gfx::Picture picture;        // likewise
  };
  static constexpr std::size_t kBudget = 32u << 20;

  explicit RasterCache(std::size_t byteBudget = kBudget) : rasters_(byteBudget) {}

  [[nodiscard]] const Raster* find(const std::string& key, CacheOwner owner = 0) {
    return rasters_.find(key, owner);
  }
  const Raster& keep(const std::string& key, Raster raster, CacheOwner owner = 0);
  // Drops the rasters `owner` has not used since `mark` (taken with now()) and nobody else
  // used: Toolkit::releaseUnused.
  [[nodiscard]] std::uint64_t now() const { return rasters_.now(); }
  void releaseUnusedSince(CacheOwner owner, std::uint64_t mark) {
    rasters_.releaseUnusedSince(owner, mark);
  }
  void clear() { rasters_.clear(); }

  [[nodiscard]] std::size_t size() const { return rasters_.size(); }
  [[nodiscard]] std::size_t made() const { return rasters_.made(); }
  [[nodiscard]] std::size_t bytes() const { return rasters_.bytes(); }
  [[nodiscard]] std::size_t budget() const { return rasters_.budget(); }

 private:
  KeptSurfaces<std::string, Raster> rasters_;
};

}  // namespace pellora::ui
