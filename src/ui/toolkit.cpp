#include "ui/toolkit.h"

namespace pellora::ui {

BackdropCache::~BackdropCache() {
  clear();
}

cairo_surface_t* BackdropCache::find(std::uint64_t id, Rect device, double sigma) const {
  const auto it = kept_.find(id);
  if (it == kept_.end() || !(it->second.device == device) || it->second.sigma != sigma)
    return nullptr;
  return it->second.surface;
}

void BackdropCache::keep(std::uint64_t id, Rect device, double sigma, cairo_surface_t* surface) {
  Entry& e = kept_[id];
  if (e.surface) cairo_surface_destroy(e.surface);
  e = Entry{device, sigma, surface};
}

void BackdropCache::clear() {
  for (auto& [id, e] : kept_)
    cairo_surface_destroy(e.surface);
  kept_.clear();
}

}  // namespace pellora::ui
