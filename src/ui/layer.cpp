/*
 * Keeps one panel tree together with what changes while it is shown: layout, motion, presses,
 * fields and cached pixels. Changes to the tree or viewport go through relayout, which places the
 * elements and rebuilds the id index the lookups rely on. advance moves the clock that motions,
 * presses and the caret read, and draw paints through LayerScene, which answers the painter from
 * the state of that moment. State is keyed by placement id, not by pointer, so it outlives a
 * rebuild when the id does. draw also records what it showed, from which wantsFrame and damage
 * work out the next repaint.
 */
#include "ui/layer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ui/affine.h"
#include "ui/layout.h"

namespace pellora::ui {
namespace {

constexpr double kCaretPeriod = 1.06;  // seconds: shown for the first half

std::optional<Color> solidColour(const Element& e) {
  if (e.style.background.kind != Fill::Kind::Solid) return std::nullopt;
  return e.style.background.color;
}

Rect lerp(Rect a, Rect b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
          a.height + (b.height - a.height) * t};
}

Rect unite(std::optional<Rect> a, Rect b) {
  if (!a) return b;
  const double x = std::min(a->x, b.x), y = std::min(a->y, b.y);
  return {x, y, std::max(a->right(), b.right()) - x, std::max(a->bottom(), b.bottom()) - y};
}

// Whether `clip` (device pixels) lets all of a layer of `size` through, drawn with `t` (a
// scale and a move, no turn); half a pixel of rounding either way is allowed.
bool coversLayer(Rect clip, const Transform& t, Size size) {
  // A negative scale puts the right edge left of the left one, hence the min and max below.
  const double left = t.e, top = t.f;
  const double right = t.e + size.width * t.a, bottom = t.f + size.height * t.d;
  return clip.x <= std::min(left, right) + 0.5 && clip.y <= std::min(top, bottom) + 0.5 &&
         clip.right() >= std::max(left, right) - 0.5 &&
         clip.bottom() >= std::max(top, bottom) - 0.5;
}

}  // namespace

// What the painter asks of the layer while it paints.
class Layer::LayerScene : public Scene {
 public:
  explicit LayerScene(const Layer& layer) : layer_(layer) {}
  Pose pose(const Element& e) const override { return layer_.poseOf(e); }
  Rect frame(const Element& e) const override { return layer_.frameOf(e); }
  std::optional<Color> background(const Element& e) const override { return layer_.colourOf(e); }
  const TextEdit* edit(const Element& e) const override {
    const auto it = layer_.edits_.find(e.placed().id);
    return it == layer_.edits_.end() ? nullptr : &it->second;
  }
  bool focused(const Element& e) const override { return layer_.focus_ == e.placed().id; }
  bool caretShown() const override { return layer_.caretOn(); }
  bool selected(const Element& e) const override { return layer_.selection_ == e.placed().id; }

 private:
  const Layer& layer_;
};

namespace {

// Counts from 1, because owner 0 is nobody in particular to the caches; atomic, so layers made on
// different threads still get different owners.
CacheOwner nextCacheOwner() {
  static std::atomic<CacheOwner> last{0};
  return ++last;
}

}  // namespace

Layer::Layer(Toolkit& kit, int order)
    : kit_(kit),
      salt_(reinterpret_cast<std::uintptr_t>(this)),
      cacheOwner_(nextCacheOwner()),
      order_(order) {}

// A layer that closes (destroyed, cleared or hidden) frees the shadows, backdrops and rasters
// only it used; shown again, it makes them anew.
Layer::~Layer() {
  kit_.release(cacheOwner_);
}

// ---- Content ----

void Layer::setRoot(Element root) {
  // What elements with a transition showed just before, and which keyed ones had appeared.
  std::unordered_map<std::uint64_t, Snapshot> before;
  // This must run before root_ is replaced, since animated_ points into the old tree.
  for (const Element* e : animated_) {
    if (!e->transition()) continue;
    // In the middle of a glide this is the blended colour, so a rebuild goes on from what is on
    // screen instead of jumping to the old target.
    std::optional<Color> shown = colourOf(*e);
    if (!shown) shown = solidColour(*e);
    before[e->placed().id] = {frameOf(*e), shown};
  }
  auto appeared = std::move(appeared_);

  root_ = std::move(root);
  mountPending_ = true;
  freshBackdrop_ = true;
  glides_.clear();
  appeared_.clear();
  press_ = {};
  drag_.reset();
  // Refills animated_ with elements of the new tree, which the loop below needs.
  relayout();
  for (Element* e : animated_) {
    const std::uint64_t id = e->placed().id;
    if (!e->key().empty() && !e->motions().empty()) {
      const auto it = appeared.find(id);
      // A keyed element that was already there keeps its start time, so its entrance does not play
      // again; a new one gets no time until advance stamps it.
      appeared_[id] = it != appeared.end() ? it->second : std::nullopt;
    }
    if (!e->transition()) continue;
    const auto it = before.find(id);
    // An element with no snapshot is new and takes its place without gliding.
    if (it == before.end()) continue;
    const Rect to = e->placed().frame;
    const std::optional<Color> colour = solidColour(*e);
    if (!(it->second.frame == to) || it->second.colour != colour)
      glides_[id] = Glide{it->second.frame, to, it->second.colour, colour, *e->transition()};
  }
  touched();
}

void Layer::clear() {
  // With no root, the relayout below leaves the index empty, and that in turn drops the edits,
  // scroll offsets, focus and selection.
  kit_.release(cacheOwner_);
  root_.reset();
  keyFocus_.reset();
  glides_.clear();
  appeared_.clear();
  press_ = {};
  drag_.reset();
  relayout();
  touched();
}

void Layer::edit(const std::function<void(Element&)>& change) {
  if (!root_) return;
  change(*root_);
  // The change may have added or removed children and so moved elements in memory; the pointers in
  // index_ and animated_ must be rebuilt before anything uses them. Glides and start times are
  // left as they are, so running motions carry on.
  relayout();
  touched();
}

void Layer::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  if (!visible) {
    keyFocus_.reset();
    kit_.release(cacheOwner_);
  }
  // Showing the layer asks for a new backdrop; hiding it keeps a request that no paint has met
  // yet.
  freshBackdrop_ = freshBackdrop_ || visible;
  press_ = {};
  drag_.reset();
  held_ = false;
  touched();
}

void Layer::resize(Size viewport) {
  if (viewport == viewport_) return;
  viewport_ = viewport;
  freshBackdrop_ = true;
  relayout();
  touched();
}

void Layer::relayout() {
  index_.clear();
  animated_.clear();
  if (root_) {
    layoutTree(*root_, viewport_, &kit_.shaper(), salt_);
    reindex(*root_);
  }
  // State of elements that are gone goes with them, also when another kind of element
  // now stands in their place.
  auto gone = [&](std::uint64_t id, auto keeps) {
    // An id counts as gone when no element has it or when its element fails the caller's test.
    const Element* e = byId(id);
    return !e || !keeps(*e);
  };
  std::erase_if(edits_, [&](const auto& kv) {
    return gone(kv.first, [](const Element& e) { return e.kind() == Kind::Field; });
  });
  std::erase_if(scrolls_, [&](const auto& kv) {
    return gone(kv.first, [](const Element& e) { return e.style.scroll; });
  });
  if (focus_ && gone(*focus_, [](const Element& e) { return e.kind() == Kind::Field; }))
    focus_.reset();
  if (selection_ && gone(*selection_, [](const Element& e) { return e.selectable(); }))
    selection_.reset();
  if (press_.id && !index_.contains(press_.id)) press_ = {};
  for (auto& [id, offset] : scrolls_) {
    // The lookup cannot fail: offsets without an element were erased above, so this loop has to
    // come after that.
    Element& e = *index_.at(id);
    // The visible height is the frame less its top and bottom borders. A frame of 200 with a
    // border of 2 shows 196, so content of 300 scrolls at most 104, and content of 150 not at all.
    const double view = e.placed().frame.height - 2 * e.style.border.width;
    offset = std::clamp(offset, 0.0, std::max(0.0, e.placed().contentHeight - view));
    e.placed().scrollY = offset;
  }
}

void Layer::reindex(Element& e) {
  index_[e.placed().id] = &e;
  if (!e.motions().empty() || e.transition() || e.pressEffect()) animated_.push_back(&e);
  for (Element& k : e.children())
    reindex(k);
}

Element* Layer::byId(std::uint64_t id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

// When several elements share a name, the first in the index's order is returned, which need not
// be the first in the tree.
Element* Layer::byName(std::string_view name) const {
  for (const auto& [id, e] : index_)
    if (e->name() == name) return e;
  return nullptr;
}

Element* Layer::focused() const {
  return focus_ ? byId(*focus_) : nullptr;
}

// ---- Time and motion ----

void Layer::advance(double seconds) {
  // A negative step counts as 0, so the clock never runs back.
  clock_ += std::max(0.0, seconds);
  // The start is stamped after the clock has moved, so neither the wait since setRoot nor this
  // step uses up part of an entrance.
  if (mountPending_) {
    mount_ = clock_;
    mountPending_ = false;
  }
  for (auto& [id, at] : appeared_)
    if (!at) at = clock_;
}

double Layer::ageOf(const Element& e) const {
  const auto it = appeared_.find(e.placed().id);
  if (it == appeared_.end()) return elapsed();
  return it->second ? clock_ - *it->second : 0;
}

double Layer::pressAmount() const {
  if (!press_.id || press_.changed < 0) return 0;
  const Element* e = byId(press_.id);
  const double duration = e && e->pressEffect() ? e->pressEffect()->duration : 0.08;
  const bool held = press_.down && press_.inside && !press_.cancelled;
  // Progress counts from the last change and the amount reached then, so a release halfway turns
  // back without a jump. With a duration of 0.08, letting go at 0.5 leaves 0.25 after 0.02
  // seconds.
  const double step = duration > 0 ? (clock_ - press_.changed) / duration : 1;
  return std::clamp(held ? press_.amountThen + step : press_.amountThen - step, 0.0, 1.0);
}

Pose Layer::poseOf(const Element& e) const {
  Pose pose;
  if (!e.motions().empty()) {
    const double age = ageOf(e);
    for (const Motion& m : e.motions())
      pose = pose.combined(m.at(age));
  }
  if (e.pressEffect() && e.enabled() && press_.id == e.placed().id)
    pose = pose.combined(Pose{}.toward(e.pressEffect()->pose, pressAmount()));
  return pose;
}

Rect Layer::frameOf(const Element& e) const {
  const auto it = glides_.find(e.placed().id);
  if (it == glides_.end()) return e.placed().frame;
  const Glide& g = it->second;
  const double t = g.how.duration > 0 ? elapsed() / g.how.duration : 1;
  // Easing clamps t, so the frame rests at its target once the time is up; a curve that overshoots
  // may carry it past the target on the way.
  return lerp(g.from, g.to, g.how.easing(t));
}

std::optional<Color> Layer::colourOf(const Element& e) const {
  const auto it = glides_.find(e.placed().id);
  if (it == glides_.end() || !it->second.fromColour || !it->second.toColour) return std::nullopt;
  const Glide& g = it->second;
  const double t = g.how.duration > 0 ? elapsed() / g.how.duration : 1;
  // Unlike the frame, the colour mix is held within 0 to 1, so an overshooting curve cannot go
  // beyond either colour.
  return g.fromColour->mixed(*g.toColour, std::clamp(g.how.easing(t), 0.0, 1.0));
}

bool Layer::moving() const {
  if (!visible_ || !root_) return false;
  if (mountPending_ && !animated_.empty()) return true;
  for (const Element* e : animated_)
    for (const Motion& m : e->motions())
      if (!m.settled(ageOf(*e))) return true;
  for (const auto& [id, g] : glides_)
    if (elapsed() < g.how.duration) return true;
  if (press_.id) {
    const double a = pressAmount();
    const bool held = press_.down && press_.inside && !press_.cancelled;
    if (held ? a < 1 : a > 0) return true;
  }
  return false;
}

bool Layer::caretOn() const {
  return std::fmod(clock_ - caretSince_, kCaretPeriod) < kCaretPeriod / 2;
}

bool Layer::wantsFrame() const {
  // A hidden layer still asks for the one frame that paints it away.
  if (!visible_) return damaged_;
  // drewMoving_ asks for one more frame after motion ends, so that the resting state gets drawn;
  // the caret asks only when its state differs from the one last drawn.
  return damaged_ || moving() || drewMoving_ || (focus_ && caretOn() != drewCaret_);
}

std::optional<double> Layer::nextChangeIn() const {
  if (!focus_ || !visible_) return std::nullopt;
  const double phase = std::fmod(clock_ - caretSince_, kCaretPeriod);
  // The time to the next caret flip: at phase 0.2 it is 0.53 - 0.2 = 0.33 seconds, at phase 0.7 it
  // is 1.06 - 0.7 = 0.36.
  return phase < kCaretPeriod / 2 ? kCaretPeriod / 2 - phase : kCaretPeriod - phase;
}

std::optional<Rect> Layer::movingBounds() const {
  std::optional<Rect> bounds;
  walk([&](const Element& e, const Transform& toLayer) {
    const bool moves = !e.motions().empty() || glides_.contains(e.placed().id) ||
                       e.placed().id == press_.id || e.placed().id == focus_;
    if (moves) bounds = unite(bounds, boundsOf(toLayer, e.placed().extent));
  });
  return bounds;
}

std::optional<Rect> Layer::damage() const {
  if (damaged_) return Rect{0, 0, viewport_.width, viewport_.height};
  if (!wantsFrame()) return std::nullopt;
  const std::optional<Rect> now = movingBounds();
  // Nothing moves now, but the place where something was last drawn may still need repainting.
  if (!now) return movedBounds_;
  // Covers both the old and the new place, or a moving element would leave a trail.
  return unite(movedBounds_, *now);
}

// ---- Drawing ----

void Layer::draw(gfx::Canvas& canvas, bool beneathChanged) {
  if (visible_ && root_) {
    const Transform t = canvas.transform();
    // The length of the transformed x axis, which stays right when the canvas is turned; the floor
    // keeps it above 0.
    const double scale = std::max(std::hypot(t.a, t.b), 1e-6);
    const LayerScene scene(*this);
    // A paint of the whole layer uses every cached picture it still shows; the others, left
    // from what it showed before (another screen's bar, an old count), go.
    const bool whole = t.b == 0 && t.c == 0 && coversLayer(canvas.deviceClipBox(), t, viewport_);
    // Taken before painting, so that what paintTree uses is marked later and survives the release.
    // A clipped paint skips the release, as it may not touch pictures that are still shown
    // elsewhere.
    const Toolkit::CacheMark mark = kit_.cacheMark();
    paintTree(canvas, *root_, kit_, scene,
              PaintOptions{scale, beneathChanged || freshBackdrop_, cacheOwner_});
    if (whole) kit_.releaseUnused(cacheOwner_, mark);
    paintKeyFocus(canvas);
    freshBackdrop_ = false;
  }
  drewMoving_ = moving();
  drewCaret_ = caretOn();
  // Remembered after painting for damage() to join with the next positions.
  movedBounds_ = drewMoving_ || focus_ ? movingBounds() : std::nullopt;
  damaged_ = false;
}

bool Layer::renderPng(const std::string& file, double ratio, Color background) {
  gfx::Canvas canvas =
      gfx::Canvas::image(std::max(1, static_cast<int>(std::ceil(viewport_.width * ratio))),
                         std::max(1, static_cast<int>(std::ceil(viewport_.height * ratio))));
  canvas.clear(background);
  canvas.scale(ratio, ratio);
  draw(canvas);
  return canvas.writePng(file);
}

// ---- Fields and selection ----

std::optional<std::string> Layer::fieldValue(std::string_view name) const {
  const Element* e = byName(name);
  if (!e || e->kind() != Kind::Field) return std::nullopt;
  const auto it = edits_.find(e->placed().id);
  // A field nobody has edited gives an empty string, while an unknown name or another kind of
  // element gives nullopt.
  return it == edits_.end() ? std::string() : it->second.value();
}

bool Layer::setFieldValue(std::string_view name, std::string value) {
  const Element* e = byName(name);
  if (!e || e->kind() != Kind::Field) return false;
  TextEdit& edit = edits_[e->placed().id];
  edit.setValue(std::move(value));
  // Too long a value is put back through insert, which takes the limit; setValue is given none.
  if (e->field().maxLength > 0 && characterCount(edit.value()) > e->field().maxLength) {
    edit.selectAll();
    const std::string all = edit.value();
    edit.setValue({});
    edit.insert(all, e->field().maxLength);
  }
  touched();
  return true;
}

bool Layer::focus(std::string_view fieldName) {
  const Element* e = byName(fieldName);
  if (!e || e->kind() != Kind::Field) return false;
  focus_ = e->placed().id;
  // Restarts the blink, so the caret shows at once and for a full half period.
  caretSince_ = clock_;
  touched();
  return true;
}

void Layer::blur() {
  if (!focus_) return;
  focus_.reset();
  touched();
}

std::string Layer::focusedName() const {
  const Element* e = focused();
  return e ? e->name() : std::string();
}

bool Layer::selectText(std::string_view name) {
  const Element* e = byName(name);
  if (!e || e->kind() != Kind::Text) return false;
  selection_ = e->placed().id;
  touched();
  return true;
}

std::string Layer::selectedText() const {
  // A selection inside the focused field wins; without one, the selected text element is used.
  if (const Element* f = focused(); f && edits_.contains(f->placed().id))
    if (const TextEdit& edit = edits_.at(f->placed().id); edit.hasSelection())
      return edit.selectedText();
  const Element* e = selection_ ? byId(*selection_) : nullptr;
  return e ? e->text() : std::string();
}

}  // namespace pellora::ui
