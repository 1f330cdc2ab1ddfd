/*
 * Draws through a Cairo context and keeps beside it a global alpha, which Cairo has no setting
 * for, on a stack that save and restore move in step with Cairo's own. The path methods build up
 * one path; fill, stroke and clip use it and leave it standing until beginPath drops it. Path and
 * transform methods ignore a call with a number that is not finite, because an error in a Cairo
 * context is sticky. Pictures are drawn directly, from a shrunken copy, or resampled to the
 * surface's grid, depending on the size they take in device pixels.
 */
#include "gfx/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/check.h"

namespace pellora::gfx {
namespace {

constexpr double kPi = std::numbers::pi;
// That is 1,048,576, the area of 1024 by 1024: a backdrop covering 1920 by 1080 is above it, a 500
// by 500 picture is not.
constexpr double kLargePicture = 1 << 20;  // device pixels

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Cairo refuses singular matrices and then stops drawing for good; a shrink to nothing is
// kept as a tiny (still invertible) scale instead, which draws nothing visible as well.
double nonZero(double s) {
  constexpr double kTiny = 1e-6;
  return std::abs(s) < kTiny ? (s < 0 ? -kTiny : kTiny) : s;
}

// cairo_create takes its own reference to the surface, so the caller still has to release the one
// it holds.
cairo_t* newContext(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  // Curves flattened to within a quarter pixel: invisible, and fewer segments to fill.
  cairo_set_tolerance(cr, 0.25);
  return cr;
}

cairo_fill_rule_t cairoRule(FillRule rule) {
  return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t cairoCap(LineCap cap) {
  constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                        CAIRO_LINE_CAP_SQUARE};  // in LineCap's order
  return kCaps[static_cast<int>(cap)];
}

cairo_line_join_t cairoJoin(LineJoin join) {
  constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                          CAIRO_LINE_JOIN_BEVEL};  // in LineJoin's order
  return kJoins[static_cast<int>(join)];
}

// A dash pattern Cairo accepts: no negative lengths and not all zero; otherwise solid.
bool usableDash(const std::vector<double>& dash) {
  bool anyLength = false;
  for (double d : dash) {
    if (!std::isfinite(d) || d < 0) return false;
    anyLength = anyLength || d > 0;
  }
  // An empty list ends here as false too. {0, 0} gives a solid line, while {4, 0} is passed on to
  // Cairo.
  return anyLength;
}

}  // namespace

Canvas::Canvas(cairo_surface_t* surface) : cr_(newContext(surface)) {
  alphaStack_.reserve(16);
}

Canvas Canvas::image(int width, int height) {
  // Sizes below 1 become 1, so a canvas asked for with zero or negative size still has a pixel to
  // draw on.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  Canvas canvas(surface);
  cairo_surface_destroy(surface);  // the context keeps its own reference
  return canvas;
}

// The canvas moved from is left with a null context: it may only be destroyed or assigned to, and
// the destructor checks for that null.
Canvas::Canvas(Canvas&& other) noexcept
    : cr_(std::exchange(other.cr_, nullptr)),
      alpha_(other.alpha_),
      alphaStack_(std::move(other.alphaStack_)) {}

// Swapping hands the old context to `other`, whose destructor releases it; assigning a canvas to
// itself changes nothing.
Canvas& Canvas::operator=(Canvas&& other) noexcept {
  std::swap(cr_, other.cr_);
  std::swap(alpha_, other.alpha_);
  std::swap(alphaStack_, other.alphaStack_);
  return *this;
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
}

// The pointer is borrowed: no reference is added, so a caller who keeps it must take one.
cairo_surface_t* Canvas::surface() const {
  return cairo_get_target(cr_);
}

// Meant for image surfaces: for another kind Cairo answers 0, and drawLargePicture would then find
// no visible part.
int Canvas::pixelWidth() const {
  return cairo_image_surface_get_width(surface());
}
int Canvas::pixelHeight() const {
  return cairo_image_surface_get_height(surface());
}

void Canvas::recover() {
  if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return;
  // A context in error draws nothing ever again; start a fresh one on the same surface.
  cairo_t* fresh = newContext(surface());
  cairo_destroy(cr_);
  cr_ = fresh;
  // A fresh context has no saved states, so the alpha and its stack start over with it.
  alpha_ = 1;
  alphaStack_.clear();
}

// ---- Paths ----

void Canvas::beginPath() {
  recover();
  cairo_new_path(cr_);
}

void Canvas::moveTo(double x, double y) {
  if (finite({x, y})) cairo_move_to(cr_, x, y);
}

void Canvas::lineTo(double x, double y) {
  // With no current point Cairo treats this as a move, so a line after an ignored moveTo on an
  // empty path starts the path here.
  if (finite({x, y})) cairo_line_to(cr_, x, y);
}

void Canvas::closePath() {
  cairo_close_path(cr_);
}

// Cairo joins the current point to the start of the arc with a straight line, and raises a1 by
// full turns while it is below a0: from 0 to -pi/2 it runs three quarters of a circle. arcNegative
// lowers a1 in the same way.
void Canvas::arc(double cx, double cy, double radius, double a0, double a1) {
  if (finite({cx, cy, radius, a0, a1}) && radius >= 0) cairo_arc(cr_, cx, cy, radius, a0, a1);
}

void Canvas::arcNegative(double cx, double cy, double radius, double a0, double a1) {
  if (finite({cx, cy, radius, a0, a1}) && radius >= 0)
    cairo_arc_negative(cr_, cx, cy, radius, a0, a1);
}

void Canvas::quadraticCurveTo(double cpx, double cpy, double x, double y) {
  if (!finite({cpx, cpy, x, y})) return;
  // With no current point the curve begins at its own control point.
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cpx, cpy);
  double x0 = 0, y0 = 0;
  cairo_get_current_point(cr_, &x0, &y0);
  // The same curve as a cubic: control points two thirds of the way to the quadratic's.
  cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (cpx - x0), y0 + 2.0 / 3.0 * (cpy - y0),
                 x + 2.0 / 3.0 * (cpx - x), y + 2.0 / 3.0 * (cpy - y), x, y);
}

void Canvas::bezierCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
  if (!finite({cp1x, cp1y, cp2x, cp2y, x, y})) return;
  if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, cp1x, cp1y);
  cairo_curve_to(cr_, cp1x, cp1y, cp2x, cp2y, x, y);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, double rotation, double a0,
                     double a1, bool anticlockwise) {
  if (!finite({cx, cy, rx, ry, rotation, a0, a1}) || rx < 0 || ry < 0) return;
  if (rx == 0 || ry == 0) {  // flat: the arc collapses to a line through the centre
    // A scale of exactly zero would make the matrix singular, so the flat side gets a tiny radius
    // instead.
    rx = std::max(rx, 1e-9);
    ry = std::max(ry, 1e-9);
  }
  // The ellipse is a unit circle added under a stretched matrix. Points are transformed as they
  // are added, so putting the matrix back keeps the shape, and a later stroke has a pen of even
  // width.
  cairo_matrix_t saved;
  cairo_get_matrix(cr_, &saved);
  cairo_translate(cr_, cx, cy);
  cairo_rotate(cr_, rotation);
  cairo_scale(cr_, rx, ry);
  if (anticlockwise)
    cairo_arc_negative(cr_, 0, 0, 1, a0, a1);
  else
    cairo_arc(cr_, 0, 0, 1, a0, a1);
  cairo_set_matrix(cr_, &saved);
}

void Canvas::rect(Rect r) {
  if (finite({r.x, r.y, r.width, r.height})) cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
}

void Canvas::roundRect(Rect r, CornerRadii radii) {
  if (!finite({r.x, r.y, r.width, r.height, radii.topLeft, radii.topRight, radii.bottomRight,
               radii.bottomLeft}))
    return;
  // A negative side is turned round before the radii are used: x 10 with width -4 becomes x 6 with
  // width 4. The radii then belong to the corners as they appear.
  if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
  if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
  double tl = std::max(radii.topLeft, 0.0), tr = std::max(radii.topRight, 0.0);
  double br = std::max(radii.bottomRight, 0.0), bl = std::max(radii.bottomLeft, 0.0);
  double f = 1;
  // One factor shrinks all four radii, which keeps their proportions. Two top radii of 80 on a
  // width of 100 give 100 / 160 = 0.625, so each becomes 50, unless another side demands a smaller
  // factor.
  auto limit = [&f](double side, double sum) {
    if (sum > side && sum > 0) f = std::min(f, side / sum);
  };
  limit(r.width, tl + tr);
  limit(r.width, bl + br);
  limit(r.height, tl + bl);
  limit(r.height, tr + br);
  tl *= f, tr *= f, br *= f, bl *= f;

  const double x = r.x, y = r.y, w = r.width, h = r.height;
  // Without a new sub-path the first arc would be joined by a line to whatever was drawn before.
  // The straight sides come from that same joining, so the corners must stay in this order.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + tl, y + tl, tl, kPi, 1.5 * kPi);
  cairo_arc(cr_, x + w - tr, y + tr, tr, 1.5 * kPi, 2 * kPi);
  cairo_arc(cr_, x + w - br, y + h - br, br, 0, 0.5 * kPi);
  cairo_arc(cr_, x + bl, y + h - bl, bl, 0.5 * kPi, kPi);
  cairo_close_path(cr_);
}

// ---- Painting ----

void Canvas::setSource(const Paint& paint) {
  // Only a plain colour takes the global alpha here; for a gradient, fill and stroke have to apply
  // it themselves. A paint with neither becomes transparent.
  if (const Color* c = paint.color()) {
    cairo_set_source_rgba(cr_, c->r / 255.0, c->g / 255.0, c->b / 255.0, c->a * alpha_);
  } else if (const Gradient* g = paint.gradient(); g && g->native()) {
    cairo_set_source(cr_, g->native());
  } else {
    cairo_set_source_rgba(cr_, 0, 0, 0, 0);
  }
}

void Canvas::fill(const Paint& paint, FillRule rule) {
  cairo_set_fill_rule(cr_, cairoRule(rule));
  setSource(paint);
  // A colour already carries the alpha from setSource, so painting it with alpha again would apply
  // it twice.
  if (alpha_ >= 1 || paint.color()) {
    cairo_fill_preserve(cr_);
    return;
  }
  // A gradient under a global alpha: paint it through the path as a clip.
  cairo_save(cr_);
  cairo_clip_preserve(cr_);
  cairo_paint_with_alpha(cr_, alpha_);
  cairo_restore(cr_);
}

void Canvas::stroke(const Paint& paint, const StrokeStyle& style) {
  // Written as a negation so that a NaN width is turned away too.
  if (!(style.width > 0) || !std::isfinite(style.width)) return;
  cairo_set_line_width(cr_, style.width);
  cairo_set_line_cap(cr_, cairoCap(style.cap));
  cairo_set_line_join(cr_, cairoJoin(style.join));
  // In this argument order std::max also turns a NaN limit into 1.
  cairo_set_miter_limit(cr_, std::max(1.0, style.miterLimit));
  // The dash stays in the context between strokes, so a solid line has to clear the one set
  // before.
  if (usableDash(style.dash))
    cairo_set_dash(cr_, style.dash.data(), static_cast<int>(style.dash.size()),
                   std::isfinite(style.dashOffset) ? style.dashOffset : 0);
  else
    cairo_set_dash(cr_, nullptr, 0, 0);
  setSource(paint);
  if (alpha_ >= 1 || paint.color()) {
    cairo_stroke_preserve(cr_);
    return;
  }
  // Cairo cannot clip to a stroke, so a gradient stroke is drawn at full strength into a group,
  // and the group is then laid down once with the alpha.
  cairo_push_group(cr_);
  cairo_stroke_preserve(cr_);
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, alpha_);
}

// Clips intersect: each call can only narrow the area, and only a restore widens it again. The
// path stays, so it can still be filled or stroked.
void Canvas::clip(FillRule rule) {
  cairo_set_fill_rule(cr_, cairoRule(rule));
  cairo_clip_preserve(cr_);
}

// ---- Shortcuts ----

void Canvas::fillRect(Rect r, const Paint& paint) {
  beginPath();
  rect(r);
  fill(paint);
  // Unlike fill, the shortcut leaves no path behind, and beginPath has already dropped any path
  // the caller was building.
  cairo_new_path(cr_);
}

void Canvas::strokeRect(Rect r, const Paint& paint, const StrokeStyle& style) {
  beginPath();
  rect(r);
  stroke(paint, style);
  cairo_new_path(cr_);
}

void Canvas::clearRect(Rect r) {
  beginPath();
  // Cairo's own save is enough here, as only the operator changes; the alpha stack is not
  // involved. The current clip still limits what is cleared.
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  rect(r);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::clear(Color color) {
  recover();
  // The whole surface is overwritten whatever the transform, clip or global alpha. The source
  // operator replaces pixels instead of blending, so a transparent colour erases them.
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_reset_clip(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::drawPicture(const Picture& picture, Rect dest, PictureQuality quality) {
  drawPicture(picture, Rect{0, 0, double(picture.width()), double(picture.height())}, dest,
              quality);
}

void Canvas::drawPicture(const Picture& picture, Rect source, Rect dest, PictureQuality quality) {
  if (picture.empty() || source.empty() || dest.empty() || alpha_ <= 0) return;
  if (!finite({source.x, source.y, source.width, source.height, dest.x, dest.y, dest.width,
               dest.height}))
    return;
  // The size the part takes on the surface, in device pixels.
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // The length of a matrix column is the scale along that axis even when rotated: a scale of 2
  // turned by 90 degrees has xx 0 and yx 2, so a width of 50 takes 100 pixels.
  const double deviceWidth = std::hypot(m.xx, m.yx) * dest.width;
  const double deviceHeight = std::hypot(m.xy, m.yy) * dest.height;
  // drawLargePicture maps with scale and offset alone, so rotated, skewed and mirrored pictures
  // stay out of it. So does one within half a pixel of its own size both ways, which needs no
  // resampling.
  if (quality == PictureQuality::Smooth && m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 &&
      deviceWidth * deviceHeight > kLargePicture &&
      (std::abs(deviceWidth - source.width) > 0.5 ||
       std::abs(deviceHeight - source.height) > 0.5)) {
    drawLargePicture(picture, source, dest);
    return;
  }
  Picture shrunk;
  cairo_surface_t* part = nullptr;  // owned reference, drawn over `dest`
  double partWidth = source.width, partHeight = source.height;
  // A part 200 wide drawn 120 pixels wide is below 150 and gets resampled; at 160 it is sampled
  // directly, if its height allows.
  if (quality == PictureQuality::Smooth &&
      (deviceWidth < 0.75 * source.width || deviceHeight < 0.75 * source.height)) {
    // Shrunk a lot: bilinear sampling would skip pixels and shimmer. Draw a copy resampled
    // once, with good filtering, to about the size it takes.
    shrunk = picture.scaled(source.x, source.y, source.width, source.height,
                            std::max(1, int(std::lround(deviceWidth))),
                            std::max(1, int(std::lround(deviceHeight))));
    if (shrunk.empty()) return;
    // Each of the three branches leaves one owned reference in `part`, so the single release below
    // fits them all.
    part = cairo_surface_reference(shrunk.native());
    partWidth = shrunk.width(), partHeight = shrunk.height();
  } else if (source == Rect{0, 0, double(picture.width()), double(picture.height())}) {
    part = cairo_surface_reference(picture.native());
  } else {
    // A part is cut out first, so that filtering at its edges samples only the part and
    // never the pixels next to it.
    part = cairo_surface_create_for_rectangle(picture.native(), source.x, source.y, source.width,
                                              source.height);
  }
  beginPath();
  cairo_save(cr_);
  // The rectangle is added before the matrix changes, so it keeps the caller's coordinates; the
  // translate and scale that follow only place the picture's pixels.
  cairo_rectangle(cr_, dest.x, dest.y, dest.width, dest.height);
  cairo_translate(cr_, dest.x, dest.y);
  cairo_scale(cr_, dest.width / partWidth, dest.height / partHeight);
  cairo_set_source_surface(cr_, part, 0, 0);
  cairo_surface_destroy(part);  // the source pattern holds it now
  cairo_pattern_t* pattern = cairo_get_source(cr_);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  // Padding repeats the edge pixels; otherwise filtering would blend the border with transparency
  // and leave a faint rim.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  fillWithSource();
  cairo_restore(cr_);
}

// Draws at the origin of the current transform, one unit to a picture pixel, so the caller places
// it by the transform. No shrunken copy is made, and the current path is left alone, which
// drawPicture does not do.
void Canvas::drawSprite(const Picture& picture) {
  if (picture.empty()) return;
  cairo_set_source_surface(cr_, picture.native(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr_, alpha_);
}

// Uses up the current path, and below full alpha also narrows the clip. It must therefore be
// called between a Cairo save and restore, as both callers do.
void Canvas::fillWithSource() {
  if (alpha_ >= 1) {
    cairo_fill(cr_);
  } else {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, alpha_);
  }
}

// A large picture scaled (a backdrop) is resampled once for the part that shows on the
// surface, to the surface's pixel grid, and then copied pixel for pixel in later frames.
void Canvas::drawLargePicture(const Picture& picture, Rect source, Rect dest) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Valid only with xy and yx at zero and positive scales, which drawPicture has checked.
  const double x0 = m.xx * dest.x + m.x0, x1 = x0 + m.xx * dest.width;
  const double y0 = m.yy * dest.y + m.y0, y1 = y0 + m.yy * dest.height;
  const double vx0 = std::max(x0, 0.0), vx1 = std::min(x1, double(pixelWidth()));
  const double vy0 = std::max(y0, 0.0), vy1 = std::min(y1, double(pixelHeight()));
  if (vx1 <= vx0 || vy1 <= vy0) return;
  // Rounded outwards so that the copy covers every pixel touched: 10.3 to 50.2 becomes 10 to 51, a
  // part 41 pixels wide.
  const int ix0 = int(std::floor(vx0)), ix1 = int(std::ceil(vx1));
  const int iy0 = int(std::floor(vy0)), iy1 = int(std::ceil(vy1));
  // From device pixels back into the picture: with a source 2000 wide from 0, shown from -100 to
  // 900, pixel 0 reads from 100 * 2000 / 1000 = 200.
  auto u = [&](double x) { return source.x + (x - x0) * source.width / (x1 - x0); };
  auto v = [&](double y) { return source.y + (y - y0) * source.height / (y1 - y0); };
  const Picture part =
      picture.scaled(u(ix0), v(iy0), u(ix1) - u(ix0), v(iy1) - v(iy0), ix1 - ix0, iy1 - iy0);
  if (part.empty()) return;
  beginPath();
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  // The box filled is the unrounded one, so an edge that falls inside a pixel is still blended;
  // the part itself sits on whole pixels.
  cairo_rectangle(cr_, vx0, vy0, vx1 - vx0, vy1 - vy0);
  cairo_set_source_surface(cr_, part.native(), ix0, iy0);
  fillWithSource();
  cairo_restore(cr_);
}

// ---- State ----

void Canvas::save() {
  cairo_save(cr_);
  alphaStack_.push_back(alpha_);
}

void Canvas::restore() {
  PELLORA_ASSERT(!alphaStack_.empty(), "a restore without its save");
  // An unmatched cairo_restore would put the context in error, so it is not reached even where the
  // assertion lets the program go on.
  if (alphaStack_.empty()) return;
  cairo_restore(cr_);
  alpha_ = alphaStack_.back();
  alphaStack_.pop_back();
}

void Canvas::translate(double x, double y) {
  if (finite({x, y})) cairo_translate(cr_, x, y);
}

void Canvas::rotate(double radians) {
  if (finite({radians})) cairo_rotate(cr_, radians);
}

void Canvas::scale(double sx, double sy) {
  if (finite({sx, sy})) cairo_scale(cr_, nonZero(sx), nonZero(sy));
}

void Canvas::setTransform(const Transform& t) {
  recover();
  if (!finite({t.a, t.b, t.c, t.d, t.e, t.f})) return;
  // The fields go in Cairo's order xx, yx, xy, yy, x0, y0. The matrix replaces the current one
  // instead of multiplying it.
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.e, t.f};
  // A matrix that flattens everything, such as one with a and b both 0, becomes a tiny even scale
  // that keeps the offset.
  if (std::abs(t.a * t.d - t.b * t.c) < 1e-12) cairo_matrix_init(&m, 1e-6, 0, 0, 1e-6, t.e, t.f);
  cairo_set_matrix(cr_, &m);
}

void Canvas::resetTransform() {
  setTransform(Transform{});
}

Transform Canvas::transform() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

Rect Canvas::deviceClipBox() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // Cairo reports the clip in user coordinates, so the matrix is set to identity for the query and
  // put back after it.
  cairo_identity_matrix(cr_);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  cairo_set_matrix(cr_, &m);
  return {x1, y1, x2 - x1, y2 - y1};
}

void Canvas::setGlobalAlpha(double alpha) {
  // The value replaces the current alpha: setting 0.5 twice leaves 0.5. A value of 1.5 is stored
  // as 1, and NaN leaves the old one.
  if (std::isfinite(alpha)) alpha_ = std::clamp(alpha, 0.0, 1.0);
}

// ---- Reading back ----

Color Canvas::pixelAt(int x, int y) {
  return toPicture().pixelAt(x, y);
}

Picture Canvas::toPicture() {
  // Drawing still pending must reach the surface before its pixels are read outside the context.
  // The picture is handed this very surface with an added reference; no copy is made here.
  cairo_surface_flush(surface());
  return Picture::adopt(cairo_surface_reference(surface()));
}

bool Canvas::writePng(const std::string& file) {
  cairo_surface_flush(surface());
  return cairo_surface_write_to_png(surface(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace pellora::gfx
