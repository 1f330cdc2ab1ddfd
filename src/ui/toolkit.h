// Toolkit: what every layer of the program shares: the text shaper (over the drawing layer's
// cache of shaped text) and the caches of blurred shadows, backdrops and elements' own
// rasters. One per program, owned by the app. Each cache has a budget in bytes and knows which
// layers used what it keeps, so a layer that closes frees what only it used (release).
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "gfx/cairo_handles.h"
#include "gfx/text.h"
#include "ui/box_paint.h"
#include "ui/kept_surfaces.h"
#include "ui/raster_cache.h"
#include "ui/text_shaper.h"

namespace pellora::ui {

// The blurred copies of what lay beneath elements with a backdrop blur, by element id. At
// most kBudget bytes are kept (see KeptSurfaces).
class BackdropCache {
 public:
  static constexpr std::size_t kBudget = 32u << 20;  // two window-sized shades at ratio 2

  explicit BackdropCache(std::size_t byteBudget = kBudget) : kept_(byteBudget) {}

  // The kept copy for an element when it was made for the same device rectangle, blur and
  // tint (a flat colour laid over the blur, or none); marked as used by `owner`.
  [[nodiscard]] cairo_surface_t* find(std::uint64_t id, Rect device, double sigma,
                                      std::optional<Color> tint, CacheOwner owner = 0);
  // Takes the element's kept surface out when it has this size, to be drawn over again
  // (otherwise none, and the old copy is dropped).
  [[nodiscard]] gfx::SurfaceHandle reuse(std::uint64_t id, int width, int height);
  // Keeps `surface` for the element.
  void keep(std::uint64_t id, Rect device, double sigma, std::optional<Color> tint,
            gfx::SurfaceHandle surface, CacheOwner owner = 0);
  // Drops the copies `owner` has not used since `mark` (taken with now()) and nobody else
  // used: Toolkit::releaseUnused.
  [[nodiscard]] std::uint64_t now() const { return kept_.now(); }
  void releaseUnusedSince(CacheOwner owner, std::uint64_t mark) {
    kept_.releaseUnusedSince(owner, mark);
  }
  void clear() { kept_.clear(); }
  [[nodiscard]] std::size_t size() const { return kept_.size(); }
  [[nodiscard]] std::size_t bytes() const { return kept_.bytes(); }
  [[nodiscard]] std::size_t budget() const { return kept_.budget(); }

 private:
  struct Backdrop {
    Rect device;
    double sigma = 0;
    std::optional<Color> tint;
    gfx::SurfaceHandle surface;
  };
  KeptSurfaces<std::uint64_t, Backdrop> kept_;
};

class Toolkit {
 public:
  // Shapes text with the fonts of `engine`, which must outlive the toolkit.
  explicit Toolkit(gfx::TextEngine& engine) : shaper_(engine) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  [[nodiscard]] TextShaper& shaper() { return shaper_; }
  [[nodiscard]] ShadowCache& shadows() { return shadows_; }
  [[nodiscard]] BackdropCache& backdrops() { return backdrops_; }
  [[nodiscard]] RasterCache& rasters() { return rasters_; }

  // Frees whatever only `owner` (a layer that closed) used in the caches.
  void release(CacheOwner owner);
  // Where the caches' use clocks stand, to tell later what an owner used after this.
  struct CacheMark {
    std::uint64_t shadows = 0, backdrops = 0, rasters = 0;
  };
  [[nodiscard]] CacheMark cacheMark() const;
  // Frees what `owner` has not used since `mark` and nobody else used either: after a paint of
  // everything the owner shows, what it no longer shows.
  void releaseUnused(CacheOwner owner, CacheMark mark);
  // The bytes of pixels the caches hold.
  [[nodiscard]] std::size_t cachedBytes() const;

 private:
  TextShaper shaper_;
  ShadowCache shadows_;
  BackdropCache backdrops_;
  RasterCache rasters_;
};

}  // namespace pellora::ui
