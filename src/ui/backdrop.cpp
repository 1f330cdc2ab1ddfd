// The blurred copy of what lies beneath an element (a card's shade), kept at device size.
// Cairo directly: it reads back the target surface's pixels (see ui/painter.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ui/blur.h"
#include "ui/box_paint.h"
#include "ui/tree_painter.h"

namespace pellora::ui::detail {

bool TreePainter::backdrop(const Element& e, Rect box, double alpha) {
  cairo_surface_t* target = cairo_get_group_target(cr_);
  if (target != cairo_get_target(cr_) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;  // inside a group there is nothing beneath to blur
  double x0 = box.x, y0 = box.y, x1 = box.right(), y1 = box.bottom();
  cairo_user_to_device(cr_, &x0, &y0);
  cairo_user_to_device(cr_, &x1, &y1);
  const int sw = cairo_image_surface_get_width(target);
  const int sh = cairo_image_surface_get_height(target);
  const int rx = std::clamp(int(std::floor(std::min(x0, x1))), 0, sw);
  const int ry = std::clamp(int(std::floor(std::min(y0, y1))), 0, sh);
  const int rw = std::clamp(int(std::ceil(std::max(x0, x1))), 0, sw) - rx;
  const int rh = std::clamp(int(std::ceil(std::max(y0, y1))), 0, sh) - ry;
  if (rw <= 0 || rh <= 0) return false;

  // A flat background is laid over the blur once, in the kept copy.
  const std::optional<Color> tint =
      e.style.background.kind == Fill::Kind::Solid && !scene_.background(e)
          ? std::optional(e.style.background.color)
          : std::nullopt;
  const double sigma = e.style.backdropBlur * options_.scale;
  const Rect device{double(rx), double(ry), double(rw), double(rh)};
  BackdropCache& cache = kit_.backdrops();
  cairo_surface_t* kept = options_.freshBackdrop
                              ? nullptr
                              : cache.find(e.placed().id, device, sigma, tint, options_.owner);
  if (!kept) {
    // Blurred at a reduced size (a deviation of about 1 pixel there), then drawn back up.
    cairo_surface_flush(target);
    const int k = std::max(1, int(sigma));
    const gfx::SurfaceHandle small(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (rw + k - 1) / k, (rh + k - 1) / k));
    cairo_t* c = cairo_create(small.get());
    cairo_scale(c, 1.0 / k, 1.0 / k);
    cairo_set_source_surface(c, target, -rx, -ry);
    cairo_pattern_set_filter(cairo_get_source(c),
                             k > 1 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_FAST);
    cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);  // for a last, cut row
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    blurSurface(small.get(), sigma / k, BlurEdge::Extend);
    gfx::SurfaceHandle copy = cache.reuse(e.placed().id, rw, rh);
    if (!copy.get())
      copy = gfx::SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rw, rh));
    std::uint32_t premultiplied = 0;
    if (tint) {
      const double a = std::clamp(tint->a, 0.0, 1.0);
      auto channel = [a](int v) { return static_cast<std::uint32_t>(std::lround(v * a)); };
      premultiplied = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) |
                      (channel(tint->r) << 16) | (channel(tint->g) << 8) | channel(tint->b);
    }
    scaleUp(small.get(), k, copy.get(), premultiplied);
    kept = copy.get();  // held by the cache from here on
    cache.keep(e.placed().id, device, sigma, tint, std::move(copy), options_.owner);
  }
  // What lay beneath is replaced by its blurred copy; while fading in, the two cross-fade.
  cairo_save(cr_);
  cairo_new_path(cr_);
  roundRectPath(cr_, box, e.style.radius);
  cairo_clip(cr_);
  cairo_identity_matrix(cr_);
  cairo_rectangle(cr_, rx, ry, rw, rh);
  cairo_clip(cr_);
  cairo_set_source_surface(cr_, kept, rx, ry);
  cairo_set_operator(cr_, alpha >= 1 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  return tint.has_value();
}

}  // namespace pellora::ui::detail
