// Layer: the keyboard's ring over the elements that take a press.
#include <algorithm>

#include "gfx/focus_ring.h"
#include "ui/layer.h"

namespace pellora::ui {

std::vector<const Element*> Layer::keyTargets() const {
  std::vector<const Element*> targets;
  if (!takesInput()) return targets;
  walk([&](const Element& e, const Transform&) {
    if (e.action() && e.enabled()) targets.push_back(&e);
  });
  return targets;
}

// The mark names an element by its action and its place among the key targets sharing that action,
// not by address, so it still resolves after the elements are replaced. With target actions A, B,
// A, the third gets {A, 1}. An element that is not a key target has no mark.
std::optional<Layer::KeyMark> Layer::markOf(const Element& e) const {
  if (!e.action()) return std::nullopt;
  int nth = 0;
  for (const Element* t : keyTargets()) {
    if (t == &e) return KeyMark{*e.action(), nth};
    if (t->action() == e.action()) ++nth;
  }
  return std::nullopt;
}

const Element* Layer::keyFocused() const {
  if (!keyFocus_) return nullptr;
  std::vector<const Element*> same = keyTargets();
  std::erase_if(same, [&](const Element* t) { return t->action() != keyFocus_->action; });
  if (same.empty()) return nullptr;
  // When fewer targets share the action than before, the last of them takes over: nth 2 with two
  // left picks index 1.
  return same[static_cast<std::size_t>(std::min<int>(keyFocus_->nth, int(same.size()) - 1))];
}

bool Layer::moveKeyFocus(bool backwards) {
  const std::vector<const Element*> targets = keyTargets();
  if (targets.empty()) return false;
  const int n = static_cast<int>(targets.size());
  // Without a current focus the search is for null and finds nothing, so the ring starts at the
  // first target, or at the last when going backwards.
  const auto at = std::ranges::find(targets, keyFocused());
  int next = backwards ? n - 1 : 0;
  if (at != targets.end()) {
    const int i = static_cast<int>(at - targets.begin());
    // Adding n before the modulo keeps the index from going negative: with n = 3, backwards from 0
    // gives 2.
    next = backwards ? (i + n - 1) % n : (i + 1) % n;
  }
  keyFocus_ = markOf(*targets[static_cast<std::size_t>(next)]);
  touched();
  return true;
}

bool Layer::pressKeyFocused() {
  const Element* e = keyFocused();
  if (!e) return false;
  run(e->action());  // last: it may rebuild or drop this layer
  return true;
}

void Layer::dropKeyFocus() {
  if (!keyFocus_) return;
  keyFocus_.reset();
  touched();
}

void Layer::paintKeyFocus(gfx::Canvas& canvas) const {
  const Element* e = keyFocused();
  if (!e) return;
  const std::optional<Rect> bounds = screenBounds(*e);
  if (!bounds) return;
  gfx::paintFocusRing(canvas, *bounds, std::min(e->style.radius.topLeft, bounds->height / 2));
}

}  // namespace pellora::ui
