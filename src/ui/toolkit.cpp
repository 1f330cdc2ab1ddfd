#include "ui/toolkit.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pellora::ui {

namespace {

// A closed card gives back at least this much before the freed pages are returned.
constexpr std::size_t kGiveBackAfterBytes = 1u << 20;

// Large pixel buffers freed by the C library stay in its heap for the next allocation; a
// card's pixels are not wanted again soon, so the pages go back to the system.
void giveBackFreedPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::size_t bytesOf(cairo_surface_t* s) {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

}  // namespace

cairo_surface_t* BackdropCache::find(std::uint64_t id, Rect device, double sigma,
                                     std::optional<Color> tint, CacheOwner owner) {
  const Backdrop* b = kept_.find(id, owner);
  if (!b || !(b->device == device) || b->sigma != sigma || b->tint != tint) return nullptr;
  return b->surface.get();
}

gfx::SurfaceHandle BackdropCache::reuse(std::uint64_t id, int width, int height) {
  std::optional<Backdrop> b = kept_.take(id);
  if (!b || cairo_image_surface_get_width(b->surface.get()) != width ||
      cairo_image_surface_get_height(b->surface.get()) != height)
    return {};
  return std::move(b->surface);
}

void BackdropCache::keep(std::uint64_t id, Rect device, double sigma, std::optional<Color> tint,
                         gfx::SurfaceHandle surface, CacheOwner owner) {
  const std::size_t bytes = bytesOf(surface.get());
  kept_.keep(id, Backdrop{device, sigma, tint, std::move(surface)}, bytes, owner);
}

void Toolkit::release(CacheOwner owner) {
  releaseUnused(owner, cacheMark());  // everything it used was used by now
}

Toolkit::CacheMark Toolkit::cacheMark() const {
  return {shadows_.now(), backdrops_.now(), rasters_.now()};
}

void Toolkit::releaseUnused(CacheOwner owner, CacheMark mark) {
  const std::size_t before = cachedBytes();
  shadows_.releaseUnusedSince(owner, mark.shadows);
  backdrops_.releaseUnusedSince(owner, mark.backdrops);
  rasters_.releaseUnusedSince(owner, mark.rasters);
  if (before - cachedBytes() >= kGiveBackAfterBytes) giveBackFreedPages();
}

std::size_t Toolkit::cachedBytes() const {
  return shadows_.bytes() + backdrops_.bytes() + rasters_.bytes();
}

}  // namespace pellora::ui
