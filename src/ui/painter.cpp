#include "ui/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/affine.h"
#include "ui/blur.h"
#include "ui/layout.h"

namespace pellora::ui {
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

bool intersects(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

Rect clipExtents(cairo_t* cr) {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

class TreePainter {
 public:
  TreePainter(gfx::Canvas& canvas, Toolkit& kit, const Scene& scene, const PaintOptions& o)
      : canvas_(canvas), cr_(canvas.native()), kit_(kit), scene_(scene), options_(o) {}

  void paint(const Element& e);

 private:
  [[nodiscard]] static bool layered(const Element& e);
  // Returns whether the element's flat background was laid in with the backdrop.
  bool backdrop(const Element& e, Rect box, double alpha);
  // The device rectangle (whole pixels) holding all of an element's children, when it is worth
  // fading the element in two parts; none when the transform turns or it is not worth it.
  [[nodiscard]] std::optional<Rect> childrenOnDevice(const Element& e, Rect box) const;
  // Whether what the element paints of its own may be kept as a raster.
  [[nodiscard]] bool rasterable(const Element& e) const;
  // Whether it paints anything of its own (besides its backdrop).
  [[nodiscard]] static bool paintsOwn(const Element& e, bool backgroundDone);
  // What the element paints of its own: decorations, then its text; from a kept raster when
  // it may be.
  void own(const Element& e, Rect box, double a, bool backgroundDone);
  void decorations(const Element& e, Rect box, double a, bool backgroundDone);
  void picture(const Element& e, Rect box, double a);
  void text(const Element& e, double a);
  void field(const Element& e, Rect box, double a);
  void children(const Element& e, Rect box);
  void scrollbar(const Element& e, Rect inner);

  gfx::Canvas& canvas_;
  cairo_t* cr_;
  Toolkit& kit_;
  const Scene& scene_;
  PaintOptions options_;
  std::string key_;  // scratch for raster keys
};

bool TreePainter::layered(const Element& e) {
  const Style& s = e.style;
  const int layers = int(!s.shadows.empty()) + int(s.background.visible()) +
                     int(!s.picture.empty()) + int(s.border.width > 0) +
                     int(e.kind() != Kind::Box) + int(bool(e.painter())) * 2;
  return layers > 1 || !e.children().empty() || s.backdropBlur > 0;
}

void TreePainter::paint(const Element& e) {
  const Pose pose = scene_.pose(e);
  const double alpha = std::clamp(e.style.opacity * pose.opacity, 0.0, 1.0);
  if (alpha <= 0) return;
  const Rect frame = scene_.frame(e);
  const Placement& p = e.placed();
  const Transform t = toParent(frame, e.style.offset, pose);
  if (!intersects(boundsOf(t, p.extent), clipExtents(cr_))) return;

  cairo_save(cr_);
  const cairo_matrix_t m = toCairo(t);
  cairo_transform(cr_, &m);
  const Rect box{0, 0, frame.width, frame.height};
  if (e.style.clip.kind != Clip::Kind::None) {
    cairo_new_path(cr_);
    shapePath(cr_, box, e.style.radius, e.style.clip);
    cairo_clip(cr_);
  }
  const bool backgroundDone = e.style.backdropBlur > 0 && backdrop(e, box, alpha);

  const bool filtered = !e.style.filter.identity();
  // A raster is drawn at the element's opacity in one go: only children need a group.
  const bool kept = rasterable(e);
  const bool group = filtered || (alpha < 1 && (kept ? !e.children().empty() : layered(e)));
  auto ownPaint = [&](double a) {
    if (!paintsOwn(e, backgroundDone)) return;
    if (kept) {
      own(e, box, a, backgroundDone);
      return;
    }
    decorations(e, box, a, backgroundDone);
    if (e.painter()) {
      gfx::CanvasSave saved(canvas_);
      e.painter()(canvas_, box);
    }
    if (e.kind() == Kind::Text) text(e, a);
    if (e.kind() == Kind::Field) field(e, box, a);
  };
  auto rest = [&](double a) {
    children(e, box);
    if (e.style.focusOutline && scene_.focused(e))
      paintOutline(cr_, box, e.style.radius, *e.style.focusOutline, a);
  };

  if (!group) {
    ownPaint(alpha);
    rest(alpha);
  } else if (const std::optional<Rect> inner =
                 !filtered && kept ? childrenOnDevice(e, box) : std::nullopt) {
    // Fading as a whole matters only where the children lie over the element's own paint
    // (a shade and its card): elsewhere its own paint fades alone, the same thing cheaper.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.extent.x, p.extent.y, p.extent.width, p.extent.height);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, inner->x, inner->y, inner->width, inner->height);
    cairo_restore(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
    ownPaint(alpha);
    cairo_restore(cr_);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, inner->x, inner->y, inner->width, inner->height);
    cairo_restore(cr_);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    ownPaint(1);
    rest(1);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
  } else {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.extent.x, p.extent.y, p.extent.width, p.extent.height);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    ownPaint(1);
    rest(1);
    cairo_pattern_t* pattern = cairo_pop_group(cr_);
    if (filtered) {
      cairo_surface_t* surface = nullptr;
      if (cairo_pattern_get_surface(pattern, &surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
        applyFilter(image, e.style.filter);
        cairo_surface_unmap_image(surface, image);
      }
    }
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_pattern_destroy(pattern);
  }
  cairo_restore(cr_);
}

std::optional<Rect> TreePainter::childrenOnDevice(const Element& e, Rect box) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (m.xy != 0 || m.yx != 0 || e.children().empty()) return std::nullopt;
  std::optional<Rect> local;
  for (const Element& k : e.children()) {
    const Rect b =
        boundsOf(toParent(scene_.frame(k), k.style.offset, scene_.pose(k)), k.placed().extent);
    local = local ? Rect{std::min(local->x, b.x), std::min(local->y, b.y),
                         std::max(local->right(), b.right()) - std::min(local->x, b.x),
                         std::max(local->bottom(), b.bottom()) - std::min(local->y, b.y)}
                  : b;
  }
  if (e.style.focusOutline) local = local->inflated(e.style.focusOutline->width);
  if (e.style.scroll || e.style.clipChildren) local = box;
  // Whole device pixels, so that the two parts meet without a seam.
  double x0 = local->x, y0 = local->y, x1 = local->right(), y1 = local->bottom();
  cairo_user_to_device(cr_, &x0, &y0);
  cairo_user_to_device(cr_, &x1, &y1);
  const Rect device{std::floor(std::min(x0, x1)), std::floor(std::min(y0, y1)),
                    std::ceil(std::max(x0, x1)) - std::floor(std::min(x0, x1)),
                    std::ceil(std::max(y0, y1)) - std::floor(std::min(y0, y1))};
  // Worth it only when the children cover well under the element's own paint.
  const Rect own = boundsOf(Transform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}, e.placed().extent);
  if (device.width * device.height > 0.5 * own.width * own.height) return std::nullopt;
  return device;
}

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
  cairo_surface_t* kept =
      options_.freshBackdrop ? nullptr : kit_.backdrops().find(e.placed().id, device, sigma, tint);
  if (!kept) {
    // Blurred at a reduced size (a deviation of about 1 pixel there), then drawn back up.
    cairo_surface_flush(target);
    const int k = std::max(1, int(sigma));
    cairo_surface_t* small =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (rw + k - 1) / k, (rh + k - 1) / k);
    cairo_t* c = cairo_create(small);
    cairo_scale(c, 1.0 / k, 1.0 / k);
    cairo_set_source_surface(c, target, -rx, -ry);
    cairo_pattern_set_filter(cairo_get_source(c),
                             k > 1 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_FAST);
    cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);  // for a last, cut row
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    blurSurface(small, sigma / k, BlurEdge::Extend);
    kept = kit_.backdrops().reuse(e.placed().id, rw, rh);
    if (!kept) kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rw, rh);
    std::uint32_t premultiplied = 0;
    if (tint) {
      const double a = std::clamp(tint->a, 0.0, 1.0);
      auto channel = [a](int v) { return static_cast<std::uint32_t>(std::lround(v * a)); };
      premultiplied = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) |
                      (channel(tint->r) << 16) | (channel(tint->g) << 8) | channel(tint->b);
    }
    scaleUp(small, k, kept, premultiplied);
    cairo_surface_destroy(small);
    kit_.backdrops().keep(e.placed().id, device, sigma, tint, kept);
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
  const RasterCache::Raster* raster = cache.find(key);
  if (!raster) {
    const int w = static_cast<int>(std::ceil(extent.width * scale + phase.x)) + 1;
    const int h = static_cast<int>(std::ceil(extent.height * scale + phase.y)) + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    {
      gfx::Canvas canvas(surface);
      canvas.translate(phase.x, phase.y);
      canvas.scale(scale, scale);
      canvas.translate(-extent.x, -extent.y);
      TreePainter inside(canvas, kit_, scene_, PaintOptions{scale, false});
      inside.decorations(e, box, 1, backgroundDone);
      if (e.kind() == Kind::Text) inside.text(e, 1);
    }
    cairo_surface_flush(surface);
    raster = &cache.keep(key, {surface, {extent.x, extent.y}, scale, phase},
                         e.kind() == Kind::Text ? e.placed().shaped.native() : nullptr,
                         e.style.picture.native());
  }
  cairo_save(cr_);
  if (aligned) {
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, raster->surface, ix, iy);
  } else {
    cairo_translate(cr_, raster->origin.x, raster->origin.y);
    cairo_scale(cr_, 1 / raster->scale, 1 / raster->scale);
    cairo_translate(cr_, -raster->phase.x, -raster->phase.y);
    cairo_set_source_surface(cr_, raster->surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  }
  cairo_paint_with_alpha(cr_, a);
  cairo_restore(cr_);
}

void TreePainter::decorations(const Element& e, Rect box, double a, bool backgroundDone) {
  const Style& s = e.style;
  paintOuterShadows(cr_, kit_.shadows(), box, s.radius, s.shadows, a, options_.scale);
  std::optional<gfx::Paint> fill;
  if (backgroundDone)
    fill.reset();
  else if (const std::optional<Color> c = scene_.background(e))
    fill = gfx::Paint(c->withAlpha(c->a * a));
  else
    fill = s.background.resolve(box, a);
  if (fill) {
    cairo_new_path(cr_);
    roundRectPath(cr_, box, s.radius);
    setPaint(cr_, *fill);
    cairo_fill(cr_);
  }
  picture(e, box, a);
  const double bw = s.border.width;
  const Rect inner{bw, bw, box.width - 2 * bw, box.height - 2 * bw};
  const CornerRadii innerRadii = grown(fitted(s.radius, {box.width, box.height}), -bw);
  paintInsetShadows(cr_, kit_.shadows(), inner, innerRadii, s.shadows, a, options_.scale);
  paintBorder(cr_, box, s.radius, s.border, a);
}

void TreePainter::picture(const Element& e, Rect box, double a) {
  const gfx::Picture& pic = e.style.picture;
  if (pic.empty() || pic.width() <= 0 || pic.height() <= 0 || box.empty()) return;
  cairo_save(cr_);
  double sx = box.width / pic.width(), sy = box.height / pic.height();
  double x = 0, y = 0;
  if (e.style.pictureFit == PictureFit::Contain) {
    sx = sy = std::min(sx, sy);
    x = (box.width - pic.width() * sx) / 2;
    y = (box.height - pic.height() * sy) / 2;
  } else {
    cairo_new_path(cr_);
    roundRectPath(cr_, box, e.style.radius);
    cairo_clip(cr_);
  }
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, sx, sy);
  cairo_set_source_surface(cr_, pic.native(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, pic.width(), pic.height());
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, a);
  cairo_restore(cr_);
}

void TreePainter::text(const Element& e, double a) {
  const Placement& p = e.placed();
  if (scene_.selected(e)) {
    const Size size = p.shaped.size();
    const Color c = e.field().selectionColor;
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * a);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.textAt.x, p.textAt.y, size.width, size.height);
    cairo_fill(cr_);
  }
  p.shaped.draw(cr_, p.textAt, p.text.color, p.text.shadow, a);
}

void TreePainter::field(const Element& e, Rect box, double a) {
  const Placement& p = e.placed();
  const TextEdit* edit = scene_.edit(e);
  const std::string& value = edit ? edit->value() : e.field().placeholder;
  const bool empty = !edit || edit->value().empty();
  const bool focused = scene_.focused(e);
  ResolvedText style = p.text;
  style.wrap = TextWrap::None;
  const ShapedText shaped =
      kit_.shaper().shape(empty ? e.field().placeholder : value, style, kUnbounded);

  const double inset = e.style.border.width;
  const Rect content{inset + e.style.padding.left, inset + e.style.padding.top,
                     box.width - 2 * inset - e.style.padding.horizontal(),
                     box.height - 2 * inset - e.style.padding.vertical()};
  if (content.width <= 0) return;
  // The text slides left so that the caret stays in view.
  const double caretX = empty || !edit ? 0 : shaped.caretX(int(edit->caret()));
  const double shift = std::max(0.0, caretX - content.width + 2);
  const double line = lineHeightOf(style, &kit_.shaper());
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, content.x - 1, 0, content.width + 2, box.height);
  cairo_clip(cr_);
  if (focused && edit && edit->hasSelection()) {
    const auto [from, to] = edit->selection();
    const double x0 = shaped.caretX(int(from)), x1 = shaped.caretX(int(to));
    const Color c = e.field().selectionColor;
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * a);
    cairo_rectangle(cr_, content.x + x0 - shift, p.textAt.y, x1 - x0, line);
    cairo_fill(cr_);
  }
  const Color colour = empty ? e.field().placeholderColor : style.color;
  shaped.draw(cr_, {content.x - shift, p.textAt.y}, colour, style.shadow, a);
  if (focused && scene_.caretShown() && !(edit && edit->hasSelection())) {
    cairo_set_source_rgba(cr_, style.color.r / 255.0, style.color.g / 255.0, style.color.b / 255.0,
                          style.color.a * a);
    cairo_rectangle(cr_, content.x + caretX - shift, p.textAt.y, 1.5, line);
    cairo_fill(cr_);
  }
  cairo_restore(cr_);
}

void TreePainter::children(const Element& e, Rect box) {
  if (e.children().empty()) return;
  const Style& s = e.style;
  const bool clipped = s.scroll || s.clipChildren;
  const double bw = s.border.width;
  const Rect inner{bw, bw, box.width - 2 * bw, box.height - 2 * bw};
  cairo_save(cr_);
  if (clipped) {
    cairo_new_path(cr_);
    roundRectPath(cr_, inner, grown(fitted(s.radius, {box.width, box.height}), -bw));
    cairo_clip(cr_);
    cairo_translate(cr_, 0, -e.placed().scrollY);
  }
  for (const Element& k : e.children())
    paint(k);
  cairo_restore(cr_);
  if (s.scroll) scrollbar(e, inner);
}

void TreePainter::scrollbar(const Element& e, Rect inner) {
  const Placement& p = e.placed();
  const double view = inner.height;
  if (p.contentHeight <= view + 0.5 || view <= 0) return;
  const double track = view - 8;
  const double thumb = std::max(24.0, track * view / p.contentHeight);
  const double y = inner.y + 4 + (track - thumb) * p.scrollY / (p.contentHeight - view);
  cairo_new_path(cr_);
  roundRectPath(cr_, {inner.right() - 7, y, 4, thumb}, 2);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.3);
  cairo_fill(cr_);
}

}  // namespace

void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit, const Scene& scene,
               const PaintOptions& options) {
  TreePainter(canvas, kit, scene, options).paint(root);
}

void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit,
               const PaintOptions& options) {
  const Scene still;
  paintTree(canvas, root, kit, still, options);
}

}  // namespace pellora::ui
