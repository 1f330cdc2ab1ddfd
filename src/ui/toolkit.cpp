#include "ui/toolkit.h"

namespace pellora::ui {

BackdropCache::~BackdropCache() {
  clear();
}

cairo_surface_t* BackdropCache::find(std::uint64_t id, Rect device, double sigma,
                                     std::optional<Color> tint) const {
  const auto it = kept_.find(id);
  if (it == kept_.end() || !(it->second.device == device) || it->second.sigma != sigma ||
      it->second.tint != tint)
    return nullptr;
  return it->second.surface;
}

cairo_surface_t* BackdropCache::reuse(std::uint64_t id, int width, int height) {
  const auto it = kept_.find(id);
  if (it == kept_.end() || !it->second.surface) return nullptr;
  cairo_surface_t* s = it->second.surface;
  if (cairo_image_surface_get_width(s) != width || cairo_image_surface_get_height(s) != height)
    return nullptr;
  it->second.surface = nullptr;
  kept_.erase(it);
  return s;
}

void BackdropCache::keep(std::uint64_t id, Rect device, double sigma, std::optional<Color> tint,
                         cairo_surface_t* surface) {
  Entry& e = kept_[id];
  if (e.surface) cairo_surface_destroy(e.surface);
  e = Entry{device, sigma, tint, surface};
}

void BackdropCache::clear() {
  for (auto& [id, e] : kept_)
    cairo_surface_destroy(e.surface);
  kept_.clear();
}

}  // namespace pellora::ui
