// What elements paint of their own, kept as rasters (see RasterCache). Cairo directly: the
// rasters are copied at whole device pixels (see ui/painter.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ui/tree_painter.h"

namespace pellora::ui::detail {
namespace {

// Raw bytes of values, appended to a raster's key.
template <typename T>
void put(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void put(std::string& key, Color c) {
  put(key, c.r), put(key, c.g), put(key, c.b), put(key, c.a);
}

// Everything that changes what an element paints of its own, besides scale and phase.
void describe(std::string& key, const Element& e, Rect box, bool backgroundDone) {
  const Style& s = e.style;
  put(key, box.width), put(key, box.height), put(key, backgroundDone);
  put(key, s.background.kind), put(key, s.background.color), put(key, s.background.angle);
  put(key, s.background.centre.x), put(key, s.background.centre.y);
  put(key, s.background.stops.size());
  for (const Stop& st : s.background.stops)
    put(key, st.at), put(key, st.color);
  put(key, s.picture.native()), put(key, s.pictureFit);
  put(key, s.border.width), put(key, s.border.color), put(key, s.border.dash);
  put(key, s.radius.topLeft), put(key, s.radius.topRight);
  put(key, s.radius.bottomRight), put(key, s.radius.bottomLeft);
  put(key, s.shadows.size());
  for (const Shadow& sh : s.shadows) {
    put(key, sh.dx), put(key, sh.dy), put(key, sh.blur), put(key, sh.spread);
    put(key, sh.color), put(key, sh.inset);
  }
  if (e.kind() != Kind::Text) return;
  const Placement& p = e.placed();
  put(key, p.shaped.native()), put(key, p.textAt.x), put(key, p.textAt.y);
  put(key, p.text.color), put(key, p.text.shadow.has_value());
  if (p.text.shadow)
    put(key, p.text.shadow->dx), put(key, p.text.shadow->dy), put(key, p.text.shadow->color);
}

}  // namespace

bool TreePainter::rasterable(const Element& e) const {
  return e.kind() != Kind::Field && !e.painter() && !scene_.background(e) && !scene_.selected(e);
}

bool TreePainter::paintsOwn(const Element& e, bool backgroundDone) {
  const Style& s = e.style;
  return e.kind() != Kind::Box || e.painter() || (s.background.visible() && !backgroundDone) ||
         !s.picture.empty() || s.border.width > 0 || !s.shadows.empty();
}

void TreePainter::own(const Element& e, Rect box, double a, bool backgroundDone) {
  // On whole device pixels (the usual case) the raster is made for where the box falls
  // within a pixel, in quarters, and copied without filtering; under a turn or a scale it is
  // made once at the window's scale and drawn transformed.
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  const double scale = options_.scale;
  const bool aligned =
      m.xy == 0 && m.yx == 0 && std::abs(m.xx - scale) < 1e-9 && std::abs(m.yy - scale) < 1e-9;

  // Its own extent: the box, its outer shadows, and its text with a margin for ink.
  double reach = 0;
  for (const Shadow& sh : e.style.shadows)
    reach = std::max(reach, sh.reach());
  Rect extent = Rect{0, 0, box.width, box.height}.inflated(reach);
  if (e.kind() == Kind::Text) {
    const Size t = e.placed().shaped.size();
    const double margin =
        4 + (e.placed().text.shadow ? std::max(std::abs(e.placed().text.shadow->dx),
                                               std::abs(e.placed().text.shadow->dy))
                                    : 0);
    const Rect ink =
        Rect{e.placed().textAt.x, e.placed().textAt.y, t.width, t.height}.inflated(margin);
    const double x0 = std::min(extent.x, ink.x), y0 = std::min(extent.y, ink.y);
    extent = {x0, y0, std::max(extent.right(), ink.right()) - x0,
              std::max(extent.bottom(), ink.bottom()) - y0};
  }
  double ix = 0, iy = 0;
  Point phase;
  if (aligned) {
    const double dx = std::round((m.x0 + m.xx * extent.x) * 4) / 4;
    const double dy = std::round((m.y0 + m.yy * extent.y) * 4) / 4;
    ix = std::floor(dx), iy = std::floor(dy);
    phase = {dx - ix, dy - iy};
  }

  std::string& key = key_;
  key.clear();
  put(key, scale), put(key, phase.x), put(key, phase.y);
  describe(key, e, box, backgroundDone);
  RasterCache& cache = kit_.rasters();
  const RasterCache::Raster* raster = cache.find(key, options_.owner);
  if (!raster) {
    const int w = static_cast<int>(std::ceil(extent.width * scale + phase.x)) + 1;
    const int h = static_cast<int>(std::ceil(extent.height * scale + phase.y)) + 1;
    gfx::SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
      gfx::Canvas canvas(surface.get());
      canvas.translate(phase.x, phase.y);
      canvas.scale(scale, scale);
      canvas.translate(-extent.x, -extent.y);
      TreePainter inside(canvas, kit_, scene_, PaintOptions{scale, false, options_.owner});
      inside.decorations(e, box, 1, backgroundDone);
      if (e.kind() == Kind::Text) inside.text(e, 1);
    }
    cairo_surface_flush(surface.get());
    raster = &cache.keep(key,
                         {std::move(surface),
                          {extent.x, extent.y},
                          scale,
                          phase,
                          e.kind() == Kind::Text ? e.placed().shaped : ShapedText{},
                          e.style.picture},
                         options_.owner);
  }
  cairo_save(cr_);
  if (aligned) {
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, raster->surface.get(), ix, iy);
  } else {
    cairo_translate(cr_, raster->origin.x, raster->origin.y);
    cairo_scale(cr_, 1 / raster->scale, 1 / raster->scale);
    cairo_translate(cr_, -raster->phase.x, -raster->phase.y);
    cairo_set_source_surface(cr_, raster->surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  }
  cairo_paint_with_alpha(cr_, a);
  cairo_restore(cr_);
}

}  // namespace pellora::ui::detail
