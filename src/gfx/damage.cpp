/*
 * Gathers changed boxes, merging as they arrive, until everything counts as changed. From then on
 * the box list stays empty and further boxes are ignored. Adding another Damage feeds its boxes
 * through the same merging.
 */
#include "gfx/damage.h"

#include <algorithm>
#include <cmath>

#include "gfx/box_merge.h"

namespace pellora::gfx {
namespace {

bool overlap(const Rect& a, const Rect& b) {
  // Strict comparisons: boxes that only share an edge, one ending at x = 10 and one starting
  // there, stay apart.
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

// The smallest box holding both (an empty box holds nothing).
Rect covering(Rect a, Rect b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

}  // namespace

Damage Damage::everything() {
  Damage d;
  d.whole_ = true;
  return d;
}

Damage Damage::of(Rect box) {
  Damage d;
  d.add(box);
  return d;
}

void Damage::add(Rect box) {
  if (whole_ || !finite(box) || box.empty()) return;
  mergeInto(boxes_, box, overlap, covering);
  if (boxes_.size() > kMostBoxes) boxes_ = {bounds()};
}

void Damage::add(const Damage& other) {
  if (other.whole_) whole_ = true;
  if (whole_) {
    boxes_.clear();
    return;
  }
  for (const Rect& r : other.boxes_)
    add(r);
}

// Also empty when everything changed, as no boxes are kept then, so test whole() first.
Rect Damage::bounds() const {
  Rect all;
  for (const Rect& r : boxes_)
    all = covering(all, r);
  return all;
}

}  // namespace pellora::gfx
