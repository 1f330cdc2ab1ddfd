/*
 * Keeps pointers to the layers in the order added and sorts a copy by stacking order whenever
 * order counts. Input walks the visible layers from the top, and a press fixes who gets the moves
 * and release after it. For painting, a caller either takes the damage and draws the stack as a
 * whole, or asks for the overlay and uses the split damage and the two partial draws around it.
 * Both ways of taking damage use up the layers' changes and the shared record of visible layers,
 * so a frame should take it one way, once.
 */
#include "app/layers/layer_stack.h"

#include <algorithm>
#include <ranges>

namespace pellora::app {

void LayerStack::add(Layer& layer) {
  if (contains(layer)) return;
  layers_.push_back(&layer);
  if (window_) layer.resize(*window_);
}

void LayerStack::resize(gfx::Size window) {
  window_ = window;
  for (Layer* layer : layers_)
    layer->resize(window);
}

void LayerStack::remove(Layer& layer) {
  std::erase(layers_, &layer);
  // A removed layer may be destroyed next, so the press must not keep pointing to it. The rest of
  // that press is then offered by hit test like other events.
  if (captured_ == &layer) {
    captured_ = nullptr;
    held_ = Holder::none;
  }
}

void LayerStack::clear() {
  layers_.clear();
  captured_ = nullptr;
  held_ = Holder::none;
}

bool LayerStack::contains(const Layer& layer) const {
  return std::ranges::find(layers_, &layer) != layers_.end();
}

std::vector<Layer*> LayerStack::inOrder() const {
  std::vector<Layer*> sorted = layers_;
  // Sorted afresh on each call, as order() may change. The sort is stable: A, B, C added with
  // orders 5, 1, 5 come out as B, A, C.
  std::ranges::stable_sort(sorted, {}, [](const Layer* l) { return l->order(); });
  return sorted;
}

std::vector<Layer*> LayerStack::visibleInOrder() const {
  std::vector<Layer*> shown = inOrder();
  std::erase_if(shown, [](const Layer* l) { return !l->visible(); });
  return shown;
}

bool LayerStack::dispatch(const InputEvent& event) {
  const bool press = std::holds_alternative<PointerDown>(event);
  const bool release = std::holds_alternative<PointerUp>(event);
  const bool follows = release || std::holds_alternative<PointerMove>(event);
  if (held_ != Holder::none && follows) {
    // The rest of a press belongs to whoever took the press: a layer or the drawing surface.
    Layer* holder = held_ == Holder::layer ? captured_ : nullptr;
    // The release ends the hold before the layer hears of it, which is why the holder was copied
    // first.
    if (release) {
      held_ = Holder::none;
      captured_ = nullptr;
    }
    if (holder == nullptr) return false;
    // The layer's answer is ignored: a captured event counts as used, so it cannot fall through to
    // the drawing surface.
    holder->input(event);
    return true;
  }

  const std::optional<Position> at = positionOf(event);
  const std::vector<Layer*> shown = visibleInOrder();
  for (Layer* layer : std::ranges::reverse_view(shown)) {
    if (!layer->takesInput()) continue;
    // Events without a position, such as keys, skip the hit test and go to the topmost layer that
    // takes input, then on down until one uses them.
    if (at && !layer->hitTest({at->x, at->y})) continue;
    if (layer->input(event)) {
      if (press) {
        held_ = Holder::layer;
        captured_ = layer;
      }
      return true;
    }
  }
  // A press that no layer used belongs to the surface, so dragging the map across a card does not
  // hand the moves to the card.
  if (press) held_ = Holder::surface;
  return false;
}

void LayerStack::tick(double dt) {
  // Hidden layers are advanced too.
  for (Layer* layer : inOrder())
    layer->tick(dt);
}

void LayerStack::draw(gfx::Canvas& canvas, gfx::Size window) {
  const std::vector<Layer*> shown = visibleInOrder();
  auto from = std::find_if(shown.rbegin(), shown.rend(),
                           [](const Layer* layer) { return layer->coversWindow(); });
  // base() of a reverse iterator points one past the layer found, hence std::prev. With A, B, C, D
  // shown and both B and C covering the window, drawing starts at C.
  for (auto it = from == shown.rend() ? shown.begin() : std::prev(from.base()); it != shown.end();
       ++it) {
    gfx::CanvasSave saved(canvas);
    (*it)->draw(canvas, window);
  }
}

bool LayerStack::covered() const {
  return std::any_of(layers_.begin(), layers_.end(),
                     [](const Layer* layer) { return layer->visible() && layer->coversWindow(); });
}

bool LayerStack::shownChanged() {
  std::vector<const Layer*> shown;
  for (const Layer* layer : layers_)
    if (layer->visible()) shown.push_back(layer);
  // The record is replaced on each call, so a second call with nothing shown or hidden in between
  // returns false.
  const bool changed = shown != shownBefore_;
  shownBefore_ = std::move(shown);
  return changed;
}

gfx::Damage LayerStack::takeDamage() {
  gfx::Damage damage;
  // A layer shown or hidden since the last frame changed the whole window.
  if (shownChanged()) damage.addEverything();
  for (Layer* layer : layers_) {
    // Every layer is asked, so none keeps old boxes for a later frame.
    const gfx::Damage told = layer->takeDamage();
    const std::vector<gfx::Rect> boxes = layer->takeBoxes();
    // What a hidden layer reports is dropped: if it was hidden just now, shownChanged has already
    // damaged everything.
    if (!layer->visible()) continue;
    damage.add(told);
    for (const gfx::Rect& box : boxes)
      damage.add(box);
  }
  return damage;
}

LayerStack::SplitDamage LayerStack::takeDamage(const Layer& overlay) {
  SplitDamage split;
  if (shownChanged()) {
    split.beneath.addEverything();
    split.above.addEverything();
  }
  const std::vector<Layer*> sorted = inOrder();
  const auto at = std::ranges::find(sorted, &overlay);
  for (auto it = sorted.begin(); it != sorted.end(); ++it) {
    Layer* layer = *it;
    const gfx::Damage told = layer->takeDamage();
    std::vector<gfx::Rect> boxes = layer->takeBoxes();
    if (!layer->visible()) continue;
    // Only the overlay's boxes count, not its `told`: a layer that keeps the default takeDamage
    // reports everything whenever it wants a frame, which would defeat the split.
    if (it == at) {
      split.boxes = std::move(boxes);
      continue;
    }
    // `sorted` runs bottom first, so a position before `at` lies beneath the overlay. The overlay
    // must be in the stack, or all layers would count as beneath.
    gfx::Damage& into = it < at ? split.beneath : split.above;
    into.add(told);
    for (const gfx::Rect& box : boxes)
      into.add(box);
  }
  return split;
}

Layer* LayerStack::overlay() const {
  if (covered()) return nullptr;
  for (Layer* layer : visibleInOrder())
    if (layer->overStillScene()) return layer;
  return nullptr;
}

void LayerStack::drawBeneath(gfx::Canvas& canvas, gfx::Size window, const Layer& overlay) {
  for (Layer* layer : visibleInOrder()) {
    // Unlike draw, this looks for no covering layer, since overlay() returns none while there is
    // one. If `overlay` is not visible, every visible layer is drawn here and none by drawFrom.
    if (layer == &overlay) return;
    gfx::CanvasSave saved(canvas);
    layer->draw(canvas, window);
  }
}

void LayerStack::drawFrom(gfx::Canvas& canvas, gfx::Size window, const Layer& overlay) {
  bool reached = false;
  for (Layer* layer : visibleInOrder()) {
    reached = reached || layer == &overlay;
    if (!reached) continue;
    gfx::CanvasSave saved(canvas);
    layer->draw(canvas, window);
  }
}

bool LayerStack::readsBeneath() const {
  return std::ranges::any_of(layers_,
                             [](const Layer* l) { return l->visible() && l->readsBeneath(); });
}

bool LayerStack::wantsFrame() const {
  return std::ranges::any_of(layers_, [](const Layer* l) { return l->wantsFrame(); });
}

}  // namespace pellora::app
