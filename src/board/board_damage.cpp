// What a frame of the board changed: the picture now against the one last told, piece by piece.
#include <algorithm>
#include <cmath>

#include "board/board_controller.h"
#include "gfx/focus_ring.h"

namespace pellora {
namespace {

constexpr double kEdge = 3;  // smoothed edges and whole-pixel sprites reach this far

// Exact comparison is enough: a tube at rest is computed from the same inputs each frame and gives
// the same numbers. The stream's colour counts only while there is a stream.
bool sameDraw(const TubeDraw& a, const TubeDraw& b) {
  const auto sameStream = [](const std::optional<StreamLine>& x,
                             const std::optional<StreamLine>& y) {
    if (x.has_value() != y.has_value()) return false;
    return !x || (x->from == y->from && x->to == y->to && x->width == y->width);
  };
  return a.k == b.k && a.at == b.at && a.angle == b.angle && a.units == b.units &&
         a.golden == b.golden && sameStream(a.stream, b.stream) &&
         (!a.stream || a.streamColor == b.streamColor) && a.still == b.still;
}

// Every pixel a tube (its outline, rim and golden edge), turned about its bottom centre, and
// the stream poured from it may cover.
gfx::Rect tubeBox(const TubeDraw& d, double tw, double th) {
  const double c = std::cos(d.angle), s = std::sin(d.angle);
  // Measured from the bottom centre, with y growing downwards. For tw 40 and th 100 the upright
  // box runs from -26 to 26 across and from -105 to 6 down.
  const double xs[2] = {-tw / 2 - 3 - kEdge, tw / 2 + 3 + kEdge};
  const double ys[2] = {-th - 2 - kEdge, 3 + kEdge};
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  const auto take = [&](double x, double y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  // Turns each corner by the tube's angle and keeps the extremes, which gives an upright box
  // around the tilted tube.
  for (const double x : xs)
    for (const double y : ys)
      take(d.at.x + x * c - y * s, d.at.y + x * s + y * c);
  if (d.stream) {
    // Widening both ends by half the width covers the whole line between them, as the box spans
    // everything from one to the other.
    const double r = d.stream->width / 2 + kEdge;
    take(d.stream->from.x - r, d.stream->from.y - r);
    take(d.stream->from.x + r, d.stream->from.y + r);
    take(d.stream->to.x - r, d.stream->to.y - r);
    take(d.stream->to.x + r, d.stream->to.y + r);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The keyboard's ring around tube k as paintKeys draws it.
gfx::Rect ringBox(const std::vector<TubeDraw>& tubes, const TubeLayout& places, int k) {
  if (k < 0 || k >= static_cast<int>(tubes.size()) || k >= static_cast<int>(places.pos.size()))
    return {};
  const TubeDraw& d = tubes[static_cast<std::size_t>(k)];
  // Must follow the same choice as paintKeys, or a moved ring leaves traces behind.
  const gfx::Point p = d.angle == 0 ? d.at : places.pos[static_cast<std::size_t>(k)];
  return gfx::Rect{p.x - places.tw / 2, p.y - places.th, places.tw, places.th}.inflated(
      gfx::kFocusRingGap + 6 + kEdge);
}

}  // namespace

BoardController::Shown BoardController::shownNow() const {
  Shown now;
  now.size = size_;
  now.places = places_;
  // Only the picture's address is kept, to notice another backdrop; it is never read through.
  now.scene = host_.scene ? static_cast<const void*>(host_.scene().native()) : nullptr;
  now.keyHints = keyHints_;
  now.keyFocus = keyFocus();
  now.tubes = tubeDraws();
  for (const Spark& spark : sparks_)
    now.marks.push_back(gfx::Rect{spark.x - 3, spark.y - 3, 6, 6}.inflated(kEdge));
  for (const FloatingWord& w : words_) {
    // Centred on the board's width: the whole width, as tall as the letters and their outline.
    const WordLook look = wordLook(w, size_.H);
    const double half = look.size + 4 + kEdge;
    now.marks.push_back({0, look.centreY - half, size_.W, 2 * half});
  }
  return now;
}

gfx::Damage BoardController::takeDamage() {
  Shown now = shownNow();
  gfx::Damage damage;
  // Equal tube counts let the loop below pair old and new by index, and equal places let one tw
  // and th serve both. The first call has nothing to compare and reports everything.
  const bool same = shown_ && shown_->size == now.size && shown_->places == now.places &&
                    shown_->scene == now.scene && shown_->keyHints == now.keyHints &&
                    shown_->tubes.size() == now.tubes.size();
  if (!same) {
    damage.addEverything();
  } else {
    const Shown& before = *shown_;
    for (std::size_t k = 0; k < now.tubes.size(); ++k) {
      if (sameDraw(before.tubes[k], now.tubes[k])) continue;
      // The old box goes in too, so that the place a tube has left is painted over.
      damage.add(tubeBox(before.tubes[k], places_.tw, places_.th));
      damage.add(tubeBox(now.tubes[k], places_.tw, places_.th));
    }
    const auto focusMoved = [&] {
      const std::size_t f = static_cast<std::size_t>(*now.keyFocus);
      return f < now.tubes.size() && !sameDraw(before.tubes[f], now.tubes[f]);
    };
    // The ring rides on its tube, so it is also repainted when that tube's drawing changes. The
    // check before focusMoved() guards its dereference of keyFocus.
    if (before.keyFocus != now.keyFocus || (now.keyFocus && focusMoved())) {
      damage.add(ringBox(before.tubes, places_, before.keyFocus.value_or(-1)));
      damage.add(ringBox(now.tubes, places_, now.keyFocus.value_or(-1)));
    }
    // Sparks and words are not compared: while there are some, their boxes are added on every
    // call, and once more after they vanish.
    for (const gfx::Rect& box : before.marks)
      damage.add(box);
    for (const gfx::Rect& box : now.marks)
      damage.add(box);
  }
  // Last, because the comparison above still reads the old record through a reference.
  shown_ = std::move(now);
  return damage;
}

}  // namespace pellora
