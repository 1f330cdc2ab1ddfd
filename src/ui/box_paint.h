// Box decorations on a Cairo context: rounded shapes, fills, borders, outer and inset shadows
// (CSS semantics), and the cache of blurred shadow masks that keeps shadows cheap.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>

#include "gfx/cairo_handles.h"
#include "gfx/paint.h"
#include "ui/kept_surfaces.h"
#include "ui/style.h"

namespace pellora::ui {

// Radii that fit the box: when two neighbouring radii exceed their side, all shrink together
// (as CSS and HTML canvas do).
[[nodiscard]] CornerRadii fitted(CornerRadii r, Size box);
// Radii grown by d (shrunk for negative d), never below 0; a square corner stays square.
[[nodiscard]] CornerRadii grown(CornerRadii r, double d);

// Adds the rounded rectangle to the current path.
void roundRectPath(cairo_t* cr, Rect box, CornerRadii radii);
// The box's outline for clipping: a clip shape when it has one, else its rounded rectangle.
void shapePath(cairo_t* cr, Rect box, CornerRadii radii, const Clip& clip);

void setPaint(cairo_t* cr, const gfx::Paint& paint);

// Blurred shadow masks of rounded rectangles, kept by size, radii, offset, blur and scale.
// Each is blurred at a resolution the blur allows (a blurred mask scales up without visible
// loss), then kept at device resolution with the box itself cut out, so that drawing it is
// one masked fill at a whole-pixel offset. At most kBudget bytes are kept (see KeptSurfaces:
// the least recently used go first, and a layer's release drops what only it used).
class ShadowCache {
 public:
  struct Mask {
    gfx::SurfaceHandle surface;  // A8, device pixels
    Point origin;                // the mask's top left, logical pixels from the box's top left
    double scale = 1;            // mask pixels per logical pixel
    Point phase;                 // how far into its first pixel the mask's drawing is shifted
  };
  static constexpr std::size_t kBudget = 48u << 20;

  explicit ShadowCache(std::size_t byteBudget = kBudget) : masks_(byteBudget) {}

  // An outer shadow of a box: the box grown by `spread`, moved by (dx, dy), blurred, with the
  // box cut out. `scale` is device pixels per logical pixel; `phase` (0 to 1, in quarters)
  // where the shape's top left falls within a device pixel. Kept for `owner`.
  const Mask& outer(Size box, CornerRadii radii, double dx, double dy, double spread, double blur,
                    double scale, Point phase = {}, CacheOwner owner = 0);
  // An inset shadow over a padding box: all of the box but the hole (the box moved by (dx, dy)
  // and shrunk by `spread`), blurred, and kept within the box; `phase` as for `outer`, of the
  // padding box's top left.
  const Mask& inset(Size box, CornerRadii radii, double dx, double dy, double spread, double blur,
                    double scale, Point phase = {}, CacheOwner owner = 0);

  // Drops the masks `owner` has not used since `mark` (taken with now()) and nobody else
  // used: Toolkit::releaseUnused.
  [[nodiscard]] std::uint64_t now() const { return masks_.now(); }
  void releaseUnusedSince(CacheOwner owner, std::uint64_t mark) {
    masks_.releaseUnusedSince(owner, mark);
  }
  void clear() { masks_.clear(); }

  [[nodiscard]] std::size_t size() const { return masks_.size(); }
  [[nodiscard]] std::size_t made() const { return masks_.made(); }  // masks blurred so far
  [[nodiscard]] std::size_t bytes() const { return masks_.bytes(); }
  [[nodiscard]] std::size_t budget() const { return masks_.budget(); }

 private:
  using Key = std::tuple<int, double, double, double, double, double, double, double, double,
                         double, double, double, double, double>;
  const Mask& remember(const Key& key, Mask mask, CacheOwner owner);

  KeptSurfaces<Key, Mask> masks_;
};

// Outer shadows, in order, outside the box only (as CSS clips them).
void paintOuterShadows(cairo_t* cr, ShadowCache& cache, Rect box, CornerRadii radii,
                       std::span<const Shadow> shadows, double alpha, double scale,
                       CacheOwner owner = 0);
// Inset shadows, in order, inside the padding box `inner` with radii `innerRadii`.
void paintInsetShadows(cairo_t* cr, ShadowCache& cache, Rect inner, CornerRadii innerRadii,
                       std::span<const Shadow> shadows, double alpha, double scale,
                       CacheOwner owner = 0);
// The border between the box and its padding box; dashed borders are stroked.
void paintBorder(cairo_t* cr, Rect box, CornerRadii radii, const Border& border, double alpha);
// A ring of `width` just outside the box (a focus outline).
void paintOutline(cairo_t* cr, Rect box, CornerRadii radii, const Border& outline, double alpha);

}  // namespace pellora::ui
