/*
 * Draws an element tree with cairo, parents beneath their children. paint() skips what cannot be
 * seen, moves cairo into the element's coordinates, draws its own layers, then its children and
 * focus outline, and recurses through children(). Fading or filtering needs overlapping parts
 * composited together, so it picks direct drawing, a group limited to the children's area, or a
 * full group. Sizes, text positions and extents come from the Placement that layout filled in, so
 * layout has to run first; poses, focus and edits come from the scene.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cmath>

#include "ui/affine.h"
#include "ui/layout.h"
#include "ui/tree_painter.h"

namespace pellora::ui {
namespace detail {
namespace {
bool intersects(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

Rect clipExtents(cairo_t* cr) {
  double x0, y0, x1, y1;
  // Cairo reports the clip in current user coordinates, so paint() has to call this before
  // applying the element's own transform.
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool TreePainter::layered(const Element& e) {
  const Style& s = e.style;
  // Counts the parts that could overlap. One part can take the opacity itself; two or more would
  // show through each other. A custom painter counts double because it is called without an
  // opacity, and only a group can fade it.
  const int layers = int(!s.shadows.empty()) + int(s.background.visible()) +
                     int(!s.picture.empty()) + int(s.border.width > 0) +
                     int(e.kind() != Kind::Box) + int(bool(e.painter())) * 2;
  return layers > 1 || !e.children().empty() || s.backdropBlur > 0;
}

void TreePainter::paint(const Element& e) {
  const Pose pose = scene_.pose(e);
  // An eased pose may overshoot, so the product is brought back into 0 to 1.
  const double alpha = std::clamp(e.style.opacity * pose.opacity, 0.0, 1.0);
  if (alpha <= 0) return;
  const Rect frame = scene_.frame(e);
  const Placement& p = e.placed();
  const Transform t = toParent(frame, e.style.offset, pose);
  // Both rectangles are in the parent's coordinates here. Returning before the save keeps the
  // cairo state balanced.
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
  // This runs before a group is pushed, because a group starts out transparent and hides what lies
  // behind the element. A true result makes decorations() leave out the background fill.
  const bool backgroundDone = e.style.backdropBlur > 0 && backdrop(e, box, alpha);

  const bool filtered = !e.style.filter.identity();
  // A raster is drawn at the element's opacity in one go: only children need a group.
  const bool kept = rasterable(e);
  // A filter needs the finished pixels, so it forces a group even at full opacity.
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
    // Two rectangles under the even-odd rule leave a hole: points in both are crossed twice and
    // fall outside the clip. The element's own paint then fades alone around the children's area.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.extent.x, p.extent.y, p.extent.width, p.extent.height);
    cairo_save(cr_);
    // The inner rectangle is in device pixels, so it is added under the identity matrix. Cairo's
    // path is not part of the saved state, so it outlives the restore that brings the matrix back.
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
    // Inside the children's area both are drawn opaque and faded once. At alpha 0.5, fading them
    // separately would let the element's own paint show through its children.
    cairo_push_group(cr_);
    ownPaint(1);
    rest(1);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
  } else {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.extent.x, p.extent.y, p.extent.width, p.extent.height);
    // Clipping to the extent first keeps the group's surface no larger than what the element can
    // paint.
    cairo_clip(cr_);
    cairo_push_group(cr_);
    ownPaint(1);
    rest(1);
    cairo_pattern_t* pattern = cairo_pop_group(cr_);
    if (filtered) {
      cairo_surface_t* surface = nullptr;
      if (cairo_pattern_get_surface(pattern, &surface) == CAIRO_STATUS_SUCCESS) {
        // The filter works on the group's pixels in memory, and they must be unmapped before the
        // surface serves as a source again. Opacity is applied after the filter.
        cairo_surface_t* image = cairo_surface_map_to_image(surface, nullptr);
        applyFilter(image, e.style.filter);
        cairo_surface_unmap_image(surface, image);
      }
    }
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha);
    // cairo_pop_group hands over a reference, which is released here; the context keeps its own
    // for the source.
    cairo_pattern_destroy(pattern);
  }
  cairo_restore(cr_);
}

std::optional<Rect> TreePainter::childrenOnDevice(const Element& e, Rect box) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Under rotation or skew the area would not be an upright device rectangle, so the caller falls
  // back to a full group.
  if (m.xy != 0 || m.yx != 0 || e.children().empty()) return std::nullopt;
  std::optional<Rect> local;
  for (const Element& k : e.children()) {
    // Uses the children's current poses, so the area follows them while they move.
    const Rect b =
        boundsOf(toParent(scene_.frame(k), k.style.offset, scene_.pose(k)), k.placed().extent);
    local = local ? Rect{std::min(local->x, b.x), std::min(local->y, b.y),
                         std::max(local->right(), b.right()) - std::min(local->x, b.x),
                         std::max(local->bottom(), b.bottom()) - std::min(local->y, b.y)}
                  : b;
  }
  if (e.style.focusOutline) local = local->inflated(e.style.focusOutline->width);
  // Clipped children cannot paint outside the box, however far their own bounds reach.
  if (e.style.scroll || e.style.clipChildren) local = box;
  // Whole device pixels, so that the two parts meet without a seam.
  double x0 = local->x, y0 = local->y, x1 = local->right(), y1 = local->bottom();
  cairo_user_to_device(cr_, &x0, &y0);
  cairo_user_to_device(cr_, &x1, &y1);
  // Taking the smaller and larger corner also copes with a mirrored transform.
  const Rect device{std::floor(std::min(x0, x1)), std::floor(std::min(y0, y1)),
                    std::ceil(std::max(x0, x1)) - std::floor(std::min(x0, x1)),
                    std::ceil(std::max(y0, y1)) - std::floor(std::min(y0, y1))};
  // Worth it only when the children cover well under the element's own paint.
  const Rect own = boundsOf(Transform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}, e.placed().extent);
  // For a cover of 1000 by 800 and a card of 400 by 300, 120000 is below half of 800000, so the
  // split is used.
  if (device.width * device.height > 0.5 * own.width * own.height) return std::nullopt;
  return device;
}
void TreePainter::decorations(const Element& e, Rect box, double a, bool backgroundDone) {
  const Style& s = e.style;
  // The order sets what covers what: outer shadows lie under the background, then come the
  // picture, the inset shadows and the border on top.
  paintOuterShadows(cr_, kit_.shadows(), box, s.radius, s.shadows, a, options_.scale,
                    options_.owner);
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
  // The radii are fitted to the box before the border width comes off, so the inner corners follow
  // the outer ones as drawn.
  const CornerRadii innerRadii = grown(fitted(s.radius, {box.width, box.height}), -bw);
  paintInsetShadows(cr_, kit_.shadows(), inner, innerRadii, s.shadows, a, options_.scale,
                    options_.owner);
  paintBorder(cr_, box, s.radius, s.border, a);
}

void TreePainter::picture(const Element& e, Rect box, double a) {
  const gfx::Picture& pic = e.style.picture;
  if (pic.empty() || pic.width() <= 0 || pic.height() <= 0 || box.empty()) return;
  cairo_save(cr_);
  double sx = box.width / pic.width(), sy = box.height / pic.height();
  double x = 0, y = 0;
  if (e.style.pictureFit == PictureFit::Contain) {
    // One scale for both axes keeps the proportions: a 50 by 50 picture in a box of 200 by 100 is
    // scaled by 2 and centred at x = 50. Other fits stretch each axis to the box and clip to its
    // rounded corners.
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
  // Padding repeats the edge pixels, so smoothing does not blend the border of a scaled picture
  // with transparency. The clip below keeps the repeated pixels from spreading past it.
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
    // Colour channels run from 0 to 255 while alpha is already a fraction, so only the channels
    // are divided.
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * a);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, p.textAt.x, p.textAt.y, size.width, size.height);
    cairo_fill(cr_);
  }
  p.shaped.draw(canvas_, p.textAt, p.text.color, p.text.shadow, a);
}

void TreePainter::field(const Element& e, Rect box, double a) {
  const Placement& p = e.placed();
  const TextEdit* edit = scene_.edit(e);
  const std::string& value = edit ? edit->value() : e.field().placeholder;
  const bool empty = !edit || edit->value().empty();
  const bool focused = scene_.focused(e);
  ResolvedText style = p.text;
  style.wrap = TextWrap::None;
  // The text is shaped at paint time because the edited value comes from the scene, not from the
  // element. An empty or missing edit shows the placeholder.
  const ShapedText shaped =
      kit_.shaper().shape(empty ? e.field().placeholder : value, style, kUnbounded);

  const double inset = e.style.border.width;
  const Rect content{inset + e.style.padding.left, inset + e.style.padding.top,
                     box.width - 2 * inset - e.style.padding.horizontal(),
                     box.height - 2 * inset - e.style.padding.vertical()};
  if (content.width <= 0) return;
  // The text slides left so that the caret stays in view.
  const double caretX = empty || !edit ? 0 : shaped.caretX(int(edit->caret()));
  // The 2 extra units leave room for the caret, which is 1.5 wide. With a content width of 100 and
  // the caret at 130 the shift is 32, which puts the caret at 98.
  const double shift = std::max(0.0, caretX - content.width + 2);
  const double line = lineHeightOf(style, &kit_.shaper());
  cairo_save(cr_);
  cairo_new_path(cr_);
  // The clip is one unit wider on both sides than the content, and as tall as the whole box.
  cairo_rectangle(cr_, content.x - 1, 0, content.width + 2, box.height);
  cairo_clip(cr_);
  // Drawn before the text so that the glyphs stay on top.
  if (focused && edit && edit->hasSelection()) {
    const auto [from, to] = edit->selection();
    const double x0 = shaped.caretX(int(from)), x1 = shaped.caretX(int(to));
    const Color c = e.field().selectionColor;
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * a);
    cairo_rectangle(cr_, content.x + x0 - shift, p.textAt.y, x1 - x0, line);
    cairo_fill(cr_);
  }
  const Color colour = empty ? e.field().placeholderColor : style.color;
  shaped.draw(canvas_, {content.x - shift, p.textAt.y}, colour, style.shadow, a);
  // A selection replaces the caret, so the two are not shown together.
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
    // The shift comes after the clip, so the window stays in place while the children move beneath
    // it.
    cairo_translate(cr_, 0, -e.placed().scrollY);
  }
  for (const Element& k : e.children())
    paint(k);
  cairo_restore(cr_);
  // Called after the restore, so the bar does not scroll along with the children.
  if (s.scroll) scrollbar(e, inner);
}

void TreePainter::scrollbar(const Element& e, Rect inner) {
  const Placement& p = e.placed();
  const double view = inner.height;
  // Content must exceed the view by more than half a unit, which also keeps the divisor below well
  // away from zero.
  if (p.contentHeight <= view + 0.5 || view <= 0) return;
  const double track = view - 8;
  const double thumb = std::max(24.0, track * view / p.contentHeight);
  // The bar keeps 4 units clear at both ends. For a view of 200 and content of 800 the track is
  // 192 and the thumb 48; scrolled to the end at 600, the thumb starts at 148 and stops at 196.
  const double y = inner.y + 4 + (track - thumb) * p.scrollY / (p.contentHeight - view);
  cairo_new_path(cr_);
  roundRectPath(cr_, {inner.right() - 7, y, 4, thumb}, 2);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.3);
  cairo_fill(cr_);
}
}  // namespace detail

void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit, const Scene& scene,
               const PaintOptions& options) {
  detail::TreePainter(canvas, kit, scene, options).paint(root);
}

void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit,
               const PaintOptions& options) {
  // Callers without a scene get a default one, so both overloads share the same painting path.
  const Scene still;
  paintTree(canvas, root, kit, still, options);
}

}  // namespace pellora::ui
