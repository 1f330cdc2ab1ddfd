// Toolkit: what every layer of the program shares: the text shaper (with its cache of shaped
// text) and the caches of blurred shadows, backdrops and elements' own rasters. One per
// program, owned by the app.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "gfx/text.h"
#include "ui/box_paint.h"
#include "ui/raster_cache.h"
#include "ui/text_shaper.h"

namespace pellora::ui {

// The blurred copies of what lay beneath elements with a backdrop blur, by element id.
class BackdropCache {
 public:
  BackdropCache() = default;
  ~BackdropCache();
  BackdropCache(const BackdropCache&) = delete;
  BackdropCache& operator=(const BackdropCache&) = delete;

  // The kept copy for an element when it was made for the same device rectangle, blur and
  // tint (a flat colour laid over the blur, or none).
  [[nodiscard]] cairo_surface_t* find(std::uint64_t id, Rect device, double sigma,
                                      std::optional<Color> tint) const;
  // Takes back the element's kept surface when it has this size, to be drawn over again.
  [[nodiscard]] cairo_surface_t* reuse(std::uint64_t id, int width, int height);
  // Keeps `surface` (taking over its reference) for the element.
  void keep(std::uint64_t id, Rect device, double sigma, std::optional<Color> tint,
            cairo_surface_t* surface);
  void clear();
  [[nodiscard]] std::size_t size() const { return kept_.size(); }

 private:
  struct Entry {
    Rect device;
    double sigma = 0;
    std::optional<Color> tint;
    cairo_surface_t* surface = nullptr;
  };
  std::unordered_map<std::uint64_t, Entry> kept_;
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

 private:
  TextShaper shaper_;
  ShadowCache shadows_;
  BackdropCache backdrops_;
  RasterCache rasters_;
};

}  // namespace pellora::ui
