/*
 * Draws the parts of a box with Cairo: rounded outlines and clip shapes, shadows, borders and
 * outlines. Blurred shadows are costly, so ShadowCache makes each one once as an alpha mask, and
 * the painters fill a colour through it. A painter first asks phaseAt where the shadow falls
 * within a device pixel, gets a mask made for that phase from outer or inset, and hands both to
 * maskAt. Shadows without blur are filled as paths. Holes depend on the even-odd fill rule, since
 * roundRectPath winds every box the same way.
 */
#include "ui/box_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/blur.h"

namespace pellora::ui {
namespace {

constexpr double kPi = std::numbers::pi;
// The deviation (mask pixels) above which masks are made at a lower resolution.
constexpr double kMaxMaskSigma = 4;

void setColour(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * alpha);
}

// A mask's resolution for a blur: full scale for small blurs, a whole fraction of it for
// large ones (so that the mask's padding stays whole device pixels).
double maskScale(double sigma, double scale) {
  // With a blur deviation of 10 and a scale of 2, the 20 pixels divide by 4 into a factor of 5, so
  // the mask is made at scale 0.4 with a deviation of 4 pixels.
  const double factor = std::max(1.0, std::ceil(sigma * scale / kMaxMaskSigma));
  return scale / factor;
}

gfx::SurfaceHandle newMask(int w, int h) {
  return gfx::SurfaceHandle(
      cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 1), std::max(h, 1)));
}

}  // namespace

// One factor shrinks all four radii, so their proportions hold and neighbouring corners never
// overlap. Radii of 30 and 30 on a side of 40 give 40 / 60, so both become 20. Radii that already
// fit are unchanged.
CornerRadii fitted(CornerRadii r, Size box) {
  double f = 1;
  auto limit = [&](double a, double b, double side) {
    if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
  };
  limit(r.topLeft, r.topRight, box.width);
  limit(r.bottomLeft, r.bottomRight, box.width);
  limit(r.topLeft, r.bottomLeft, box.height);
  limit(r.topRight, r.bottomRight, box.height);
  f = std::max(f, 0.0);
  return {r.topLeft * f, r.topRight * f, r.bottomRight * f, r.bottomLeft * f};
}

// A square corner stays square however far the box grows; a negative `d` shrinks a round one down
// to 0 at the least.
CornerRadii grown(CornerRadii r, double d) {
  auto g = [d](double v) { return v > 0 ? std::max(0.0, v + d) : 0.0; };
  return {g(r.topLeft), g(r.topRight), g(r.bottomRight), g(r.bottomLeft)};
}

// Appends to the current path, so callers can combine several boxes. An empty box adds nothing,
// which the shadow and border code uses for holes that have closed up.
void roundRectPath(cairo_t* cr, Rect b, CornerRadii radii) {
  if (b.width <= 0 || b.height <= 0) return;
  const CornerRadii r = fitted(radii, {b.width, b.height});
  // Without a new sub-path, the first arc would be joined by a line to whatever was drawn before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x + r.topLeft, b.y + r.topLeft, r.topLeft, kPi, 1.5 * kPi);
  cairo_arc(cr, b.right() - r.topRight, b.y + r.topRight, r.topRight, 1.5 * kPi, 2 * kPi);
  cairo_arc(cr, b.right() - r.bottomRight, b.bottom() - r.bottomRight, r.bottomRight, 0, 0.5 * kPi);
  cairo_arc(cr, b.x + r.bottomLeft, b.bottom() - r.bottomLeft, r.bottomLeft, 0.5 * kPi, kPi);
  cairo_close_path(cr);
}

void shapePath(cairo_t* cr, Rect b, CornerRadii radii, const Clip& clip) {
  switch (clip.kind) {
    case Clip::Kind::None:
      roundRectPath(cr, b, radii);
      return;
    case Clip::Kind::Ellipse:
      cairo_save(cr);
      cairo_translate(cr, b.x + b.width / 2, b.y + b.height / 2);
      // The floor keeps the matrix invertible for a box with no width or height; a singular one
      // would put the context into an error state.
      cairo_scale(cr, std::max(b.width / 2, 1e-6), std::max(b.height / 2, 1e-6));
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      // The path survives the restore, since Cairo does not keep it in the saved state; only the
      // stretched matrix is undone, so a later stroke keeps an even width.
      cairo_restore(cr);
      return;
    case Clip::Kind::Polygon:
      if (clip.points.empty()) return;
      cairo_new_sub_path(cr);
      // Points are fractions of the box: (0.5, 0) is the middle of its top edge.
      for (const Point& p : clip.points)
        cairo_line_to(cr, b.x + p.x * b.width, b.y + p.y * b.height);
      cairo_close_path(cr);
      return;
  }
}

// A paint that is neither a colour nor a gradient leaves the source as it was.
void setPaint(cairo_t* cr, const gfx::Paint& paint) {
  if (const Color* c = paint.color())
    setColour(cr, *c, 1);
  else if (const gfx::Gradient* g = paint.gradient())
    cairo_set_source(cr, g->native());
}

// ---- ShadowCache ----

namespace {

std::size_t maskBytes(cairo_surface_t* s) {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

// A blurred mask made at a lower resolution `low`, drawn up to `scale` (a whole multiple).
gfx::SurfaceHandle scaledUp(gfx::SurfaceHandle small, double low, double scale) {
  // Rounded because the quotient of two doubles may fall just beside the whole number that
  // maskScale divided by.
  const int factor = static_cast<int>(std::lround(scale / low));
  if (factor <= 1) return small;
  gfx::SurfaceHandle big = newMask(cairo_image_surface_get_width(small.get()) * factor,
                                   cairo_image_surface_get_height(small.get()) * factor);
  scaleUp(small.get(), factor, big.get());
  return big;
}

// Draws the rounded box (at `box` in mask pixels) with an operator: CLEAR cuts it out,
// DEST_IN keeps only what lies inside it.
void applyBox(cairo_surface_t* mask, Rect box, CornerRadii radii, cairo_operator_t op) {
  cairo_t* cr = cairo_create(mask);
  cairo_set_operator(cr, op);
  roundRectPath(cr, box, radii);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
}

CornerRadii scaled(CornerRadii r, double s) {
  return {r.topLeft * s, r.topRight * s, r.bottomRight * s, r.bottomLeft * s};
}

}  // namespace

const ShadowCache::Mask& ShadowCache::remember(const Key& key, Mask mask, CacheOwner owner) {
  // Measured before the mask is moved away on the next line.
  const std::size_t bytes = maskBytes(mask.surface.get());
  return masks_.keep(key, std::move(mask), bytes, owner);
}

// Fills the spread shape, blurs it at the reduced scale, enlarges it, then cuts out the box. The
// colour is not part of the key, so shadows that differ only in colour or opacity share a mask.
const ShadowCache::Mask& ShadowCache::outer(Size box, CornerRadii radii, double dx, double dy,
                                            double spread, double blur, double scale, Point phase,
                                            CacheOwner owner) {
  // The leading 0 keeps these keys apart from those of inset, which start with 1 and are otherwise
  // built alike.
  const Key key{
      0,  box.width, box.height, radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft,
      dx, dy,        spread,     blur,          scale,          phase.x,           phase.y};
  if (const Mask* m = masks_.find(key, owner)) return *m;
  const double sigma = blur / 2;
  const double s = maskScale(sigma, scale);
  const double f = scale / s;  // a whole number
  // Three deviations hold practically all of the blur. With blur 20 and scale 2, s is 0.4 and the
  // padding is 12 + 1 = 13 mask pixels, which the enlargement by 5 turns into exactly 65 device
  // pixels.
  const int pad = static_cast<int>(std::ceil(3 * sigma * s)) + 1;
  const Size shape{std::max(0.0, box.width + 2 * spread), std::max(0.0, box.height + 2 * spread)};
  gfx::SurfaceHandle mask = newMask(static_cast<int>(std::ceil(shape.width * s)) + 2 * pad + 1,
                                    static_cast<int>(std::ceil(shape.height * s)) + 2 * pad + 1);
  cairo_t* cr = cairo_create(mask.get());
  // The phase is divided by the factor because the enlargement multiplies it back: 0.5 becomes 0.1
  // at a factor of 5. The extra pixel in the mask's size leaves room for this shift.
  cairo_translate(cr, pad + phase.x / f, pad + phase.y / f);
  cairo_scale(cr, s, s);
  roundRectPath(cr, {0, 0, shape.width, shape.height}, grown(radii, spread));
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  blurSurface(mask.get(), sigma * s);
  mask = scaledUp(std::move(mask), s, scale);
  // The mask's top left, from the box's: the shape's corner less the padding.
  const Point origin{dx - spread - pad / s, dy - spread - pad / s};
  // Cut after the enlargement, so that the box's edge stays sharp. With a padding of 65 pixels, a
  // spread of 4, no offset and a scale of 2, the box begins at 65 + 8 = 73 pixels plus the phase.
  applyBox(mask.get(),
           {-origin.x * scale + phase.x, -origin.y * scale + phase.y, box.width * scale,
            box.height * scale},
           scaled(radii, scale), CAIRO_OPERATOR_CLEAR);
  return remember(key, Mask{std::move(mask), origin, scale, phase}, owner);
}

// The reverse of outer: a solid mask with a hole cleared in it, so that the blurred shade creeps
// inward from around the hole. Offset and spread move and shrink the hole, not the mask.
const ShadowCache::Mask& ShadowCache::inset(Size box, CornerRadii radii, double dx, double dy,
                                            double spread, double blur, double scale, Point phase,
                                            CacheOwner owner) {
  const Key key{
      1,  box.width, box.height, radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft,
      dx, dy,        spread,     blur,          scale,          phase.x,           phase.y};
  if (const Mask* m = masks_.find(key, owner)) return *m;
  const double sigma = blur / 2;
  const double s = maskScale(sigma, scale);
  const double f = scale / s;
  const int pad = static_cast<int>(std::ceil(3 * sigma * s)) + 1;
  gfx::SurfaceHandle mask = newMask(static_cast<int>(std::ceil(box.width * s)) + 2 * pad + 1,
                                    static_cast<int>(std::ceil(box.height * s)) + 2 * pad + 1);
  cairo_t* cr = cairo_create(mask.get());
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_paint(cr);
  cairo_translate(cr, pad + phase.x / f, pad + phase.y / f);
  cairo_scale(cr, s, s);
  const Rect hole{dx + spread, dy + spread, box.width - 2 * spread, box.height - 2 * spread};
  // When the spread uses up the whole box the hole adds no path, and the mask stays solid.
  roundRectPath(cr, hole, grown(radii, -spread));
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Extending the edges keeps the surrounding shade at full strength; clear pixels would otherwise
  // bleed in from beyond the mask.
  blurSurface(mask.get(), sigma * s, BlurEdge::Extend);
  mask = scaledUp(std::move(mask), s, scale);
  // Only the padding counts here, as the mask is laid out from the box's own corner.
  const Point origin{-pad / s, -pad / s};
  applyBox(mask.get(),
           {pad * f + phase.x, pad * f + phase.y, box.width * scale, box.height * scale},
           scaled(radii, scale), CAIRO_OPERATOR_DEST_IN);
  return remember(key, Mask{std::move(mask), origin, scale, phase}, owner);
}

// ---- Painting ----

namespace {

// Where user point `at` falls within a device pixel, in quarters, when user space is device
// space scaled by `scale` (masks made for that phase land exactly); none otherwise.
std::optional<Point> phaseAt(cairo_t* cr, Point at, double scale) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // A rotated, skewed or otherwise scaled context cannot take the mask pixel for pixel, so the
  // caller falls back to resampling.
  if (m.xy != 0 || m.yx != 0 || std::abs(m.xx - scale) > 1e-9 || std::abs(m.yy - scale) > 1e-9)
    return std::nullopt;
  auto quarter = [](double v) {
    // 10.3 gives 0.25, and 10.9 rounds up to 11 and gives 0. Taking the floor away keeps negative
    // positions in range too: -0.3 gives 0.75. Quarters limit a shadow to 16 masks per scale as it
    // moves.
    const double q = std::floor(v * 4 + 0.5) / 4;
    return q - std::floor(q);
  };
  return Point{quarter(m.x0 + m.xx * at.x), quarter(m.y0 + m.yy * at.y)};
}

// Fills the current source through a kept mask whose top left (less its phase) is at `at`
// (user space): on whole device pixels when the mask was made for the phase found there.
void maskAt(cairo_t* cr, const ShadowCache::Mask& m, Point at, bool aligned) {
  cairo_save(cr);
  if (aligned) {
    double x = at.x, y = at.y;
    cairo_user_to_device(cr, &x, &y);
    cairo_identity_matrix(cr);
    // The mask already contains its phase, so that is taken off again: a corner at 10.25 with
    // phase 0.25 puts the mask at 10. The rounding absorbs what the quarters left over.
    cairo_mask_surface(cr, m.surface.get(), std::floor(x - m.phase.x + 0.5),
                       std::floor(y - m.phase.y + 0.5));
  } else {
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, 1 / m.scale, 1 / m.scale);
    cairo_mask_surface(cr, m.surface.get(), 0, 0);
  }
  cairo_restore(cr);
}

}  // namespace

void paintOuterShadows(cairo_t* cr, ShadowCache& cache, Rect box, CornerRadii radii,
                       std::span<const Shadow> shadows, double alpha, double scale,
                       CacheOwner owner) {
  // Drawn in the order given, so a later shadow lies over an earlier one.
  for (const Shadow& sh : shadows) {
    if (sh.inset || sh.color.a <= 0) continue;
    cairo_save(cr);
    // Saving the state does not set the path aside, so leftovers of the caller's path would be
    // filled too.
    cairo_new_path(cr);
    setColour(cr, sh.color, alpha);
    if (sh.blur > 0) {
      // The mask's padding is whole device pixels, so its phase is that of the shape's corner.
      const std::optional<Point> phase =
          phaseAt(cr, {box.x + sh.dx - sh.spread, box.y + sh.dy - sh.spread}, scale);
      const ShadowCache::Mask& m =
          cache.outer({box.width, box.height}, radii, sh.dx, sh.dy, sh.spread, sh.blur, scale,
                      phase.value_or(Point{}), owner);
      maskAt(cr, m, {box.x + m.origin.x, box.y + m.origin.y}, phase.has_value());
    } else {
      const Rect shape{box.x + sh.dx - sh.spread, box.y + sh.dy - sh.spread,
                       box.width + 2 * sh.spread, box.height + 2 * sh.spread};
      // True when the shape surrounds the box on all sides: a spread of 4 with an offset of 3
      // still leaves 1 on the narrow side. Then the two outlines alone make the ring. With a
      // larger offset, even-odd would also paint the part of the box that the shape leaves
      // uncovered, hence the clip.
      const bool ring = std::max(std::abs(sh.dx), std::abs(sh.dy)) <= sh.spread;
      if (!ring) {
        // Outer shadows never show inside the box.
        const double far = sh.reach() + 2;
        cairo_rectangle(cr, box.x - far, box.y - far, box.width + 2 * far, box.height + 2 * far);
        roundRectPath(cr, box, radii);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_new_path(cr);
      }
      roundRectPath(cr, shape, grown(radii, sh.spread));
      if (ring) roundRectPath(cr, box, radii);  // the box lies inside the ring's shape
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
}

void paintInsetShadows(cairo_t* cr, ShadowCache& cache, Rect inner, CornerRadii innerRadii,
                       std::span<const Shadow> shadows, double alpha, double scale,
                       CacheOwner owner) {
  for (const Shadow& sh : shadows) {
    if (!sh.inset || sh.color.a <= 0 || inner.empty()) continue;
    cairo_save(cr);
    cairo_new_path(cr);
    setColour(cr, sh.color, alpha);
    if (sh.blur <= 0) {
      roundRectPath(cr, inner, innerRadii);
      cairo_clip(cr);
      const Rect hole{inner.x + sh.dx + sh.spread, inner.y + sh.dy + sh.spread,
                      inner.width - 2 * sh.spread, inner.height - 2 * sh.spread};
      // One unit larger than the clip, so that only the clip forms the outer edge. A width of 100
      // with spread 4 and an offset of 3 has its hole from 7 to 99, leaving bands of 7 and 1.
      // Where the hole passes this rectangle, even-odd would fill it, but the clip drops that
      // part.
      cairo_rectangle(cr, inner.x - 1, inner.y - 1, inner.width + 2, inner.height + 2);
      roundRectPath(cr, hole, grown(innerRadii, -sh.spread));
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
    } else {
      // The phase is that of the box's corner, not the hole's, to match how inset lays out its
      // mask.
      const std::optional<Point> phase = phaseAt(cr, {inner.x, inner.y}, scale);
      const ShadowCache::Mask& m =
          cache.inset({inner.width, inner.height}, innerRadii, sh.dx, sh.dy, sh.spread, sh.blur,
                      scale, phase.value_or(Point{}), owner);
      maskAt(cr, m, {inner.x + m.origin.x, inner.y + m.origin.y}, phase.has_value());
    }
    cairo_restore(cr);
  }
}

void paintBorder(cairo_t* cr, Rect box, CornerRadii radii, const Border& border, double alpha) {
  if (border.width <= 0 || border.color.a <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  setColour(cr, border.color, alpha);
  const double w = border.width;
  if (border.dash > 0) {
    // A stroke spreads to both sides of its path, so the path runs half a width inside to keep the
    // dashes within the box.
    roundRectPath(cr, Rect{box.x + w / 2, box.y + w / 2, box.width - w, box.height - w},
                  grown(radii, -w / 2));
    cairo_set_line_width(cr, w);
    const double dashes[] = {border.dash, border.dash};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke(cr);
  } else {
    roundRectPath(cr, box, radii);
    // Fitting the radii before shrinking keeps the band even round the corners: 60 and 20 on a
    // side of 40 become 30 and 10, then 28 and 8 within a border of 2. A border thicker than half
    // the box leaves no inner path and fills it whole.
    roundRectPath(cr, Rect{box.x + w, box.y + w, box.width - 2 * w, box.height - 2 * w},
                  grown(fitted(radii, {box.width, box.height}), -w));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void paintOutline(cairo_t* cr, Rect box, CornerRadii radii, const Border& outline, double alpha) {
  if (outline.width <= 0 || outline.color.a <= 0) return;
  // paintBorder draws inward from the box it is given, so starting from the inflated one puts the
  // outline around the element. A radius of 6 with a width of 2 becomes 8 outside and comes back
  // to 6 at the box's edge.
  const Rect outer = box.inflated(outline.width);
  paintBorder(cr, outer, grown(fitted(radii, {box.width, box.height}), outline.width),
              Border{outline.width, outline.color, outline.dash}, alpha);
}

}  // namespace pellora::ui
