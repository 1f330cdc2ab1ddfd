// Layer: hit testing, pointer and key input, fields.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "ui/affine.h"
#include "ui/layer.h"
#include "ui/layout.h"

namespace pellora::ui {
namespace {

// A press that moves this far inside a scroller becomes a drag of its content.
constexpr double kDragSlop = 6;

// Works byte by byte, so only single-byte letters change under the default locale. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Compares addresses, not ids or content, so both elements must belong to the same live tree. An
// element counts as containing itself.
bool contains(const Element& outer, const Element* inner) {
  if (&outer == inner) return true;
  return std::ranges::any_of(outer.children(),
                             [&](const Element& k) { return contains(k, inner); });
}

}  // namespace

// ---- Geometry ----

void Layer::walk(const std::function<void(const Element&, const Transform&)>& visit) const {
  // Visits parents before their children, handing each child the transform built up so far. With
  // no tree, visit is never called.
  if (!root_) return;
  const std::function<void(const Element&, const Transform&)> down =
      [&](const Element& e, const Transform& parentToLayer) {
        const Transform t = compose(parentToLayer, toParent(frameOf(e), e.style.offset, poseOf(e)));
        visit(e, t);
        const double scrollY = e.placed().scrollY;
        // The scroll shift goes to the children only: a scroller's own box stays put while its
        // content moves up by scrollY.
        const Transform inner = scrollY != 0 ? compose(t, translation(0, -scrollY)) : t;
        for (const Element& k : e.children())
          down(k, inner);
      };
  down(*root_, Transform{});
}

std::optional<Transform> Layer::transformOf(std::uint64_t id) const {
  std::optional<Transform> found;
  // The walk has no early exit, so each call costs a pass over the whole tree.
  walk([&](const Element& e, const Transform& t) {
    if (e.placed().id == id) found = t;
  });
  return found;
}

// Looks the transform up by id, so an element that is not in the current tree gives none. For a
// turned element the result is the upright box around it.
std::optional<Rect> Layer::screenBounds(const Element& e) const {
  const std::optional<Transform> t = transformOf(e.placed().id);
  if (!t) return std::nullopt;
  const Rect frame = frameOf(e);
  return boundsOf(*t, {0, 0, frame.width, frame.height});
}

std::optional<Point> Layer::centreOf(const Element& e) const {
  const std::optional<Rect> r = screenBounds(e);
  if (!r) return std::nullopt;
  return r->center();
}

bool Layer::over(std::uint64_t id, Point p) const {
  const Element* e = byId(id);
  const std::optional<Transform> t = e ? transformOf(id) : std::nullopt;
  if (!t) return false;
  // Over the element's box or over anything inside it that reaches out of it.
  const std::function<bool(const Element&, const Transform&)> covers =
      [&](const Element& x, const Transform& toLayer) {
        const Rect frame = frameOf(x);
        // A transform without an inverse, such as a scale of zero, leaves no box to test, but
        // children may still be tried.
        const std::optional<Transform> inv = inverted(toLayer);
        if (inv && Rect{0, 0, frame.width, frame.height}.contains(inv->apply(p))) return true;
        // What is clipped cannot reach out of the box, so the box alone decides. This also means
        // the scroll shift is not needed when going down to the children below.
        if (x.style.scroll || x.style.clipChildren) return false;
        return std::ranges::any_of(x.children(), [&](const Element& k) {
          return covers(k, compose(toLayer, toParent(frameOf(k), k.style.offset, poseOf(k))));
        });
      };
  return covers(*e, *t);
}

Layer::Hit Layer::pickIn(const Element& e, const Transform& parentToLayer, Point p) const {
  const Rect frame = frameOf(e);
  const Transform t = compose(parentToLayer, toParent(frame, e.style.offset, poseOf(e)));
  const std::optional<Transform> inv = inverted(t);
  // Unlike in over, an element squeezed to nothing takes its whole subtree out of hit testing.
  if (!inv) return {};
  const bool inside = Rect{0, 0, frame.width, frame.height}.contains(inv->apply(p));
  bool overChild = false;
  if (inside || !(e.style.scroll || e.style.clipChildren)) {
    const double scrollY = e.placed().scrollY;
    const Transform inner = scrollY != 0 ? compose(t, translation(0, -scrollY)) : t;
    // Last child first, since later children are painted over earlier ones. A child that takes no
    // input does not end the search: a sibling beneath it may still take the point.
    for (auto k = e.children().rbegin(); k != e.children().rend(); ++k) {
      Hit h = pickIn(*k, inner, p);
      if (h.element) {
        // Set while returning up the tree and only if still empty, so the innermost scroller wins
        // when scrollers are nested.
        if (!h.scroller && e.style.scroll) h.scroller = &e;
        return h;
      }
      overChild = overChild || h.over;
    }
  }
  // A press on a part of a button (its label, a badge reaching out of it) presses the button.
  if ((inside || overChild) && e.takesInput()) return {&e, t, e.style.scroll ? &e : nullptr, true};
  // No taker here, but the over flag still goes up, so that an ancestor which takes input can
  // claim the point.
  return {nullptr, t, nullptr, inside || overChild};
}

Layer::Hit Layer::pick(Point p) const {
  if (!root_) return {};
  return pickIn(*root_, Transform{}, p);
}

bool Layer::hitTest(Point p) const {
  return takesInput() && pick(p).element != nullptr;
}

Cursor Layer::cursorAt(Point p) const {
  if (!takesInput()) return Cursor::Arrow;
  const Element* e = pick(p).element;
  if (!e) return Cursor::Arrow;
  if (e->kind() == Kind::Field) return Cursor::Text;
  return e->action() && e->enabled() ? Cursor::Hand : Cursor::Arrow;
}

std::optional<Rect> Layer::textInputRect() const {
  const Element* f = focused();
  return f ? screenBounds(*f) : std::nullopt;
}

// ---- Input ----

bool Layer::input(const InputEvent& event) {
  if (!takesInput()) return false;
  if (const auto* e = std::get_if<PointerDown>(&event)) return pointerDown(e->at);
  if (const auto* e = std::get_if<PointerMove>(&event)) return pointerMove(e->at);
  if (const auto* e = std::get_if<PointerUp>(&event)) return pointerUp(e->at);
  if (const auto* e = std::get_if<WheelTurn>(&event)) return wheel(*e);
  if (const auto* e = std::get_if<KeyPress>(&event)) return key(*e);
  if (const auto* e = std::get_if<TextEntry>(&event)) return typed(*e);
  return false;
}

bool Layer::pointerDown(Point p) {
  const Hit hit = pick(p);
  // Every press starts from a clean state, including one that hits nothing, so no earlier press or
  // drag can carry on into it.
  press_ = {};
  drag_.reset();
  held_ = hit.element != nullptr;
  if (keyFocus_) {  // the pointer is in use: the keyboard's ring goes
    keyFocus_.reset();
    touched();
  }
  if (!hit.element) {
    // A press elsewhere (the board, the map) takes the focus away.
    if (focus_ || selection_) touched();
    focus_.reset();
    selection_.reset();
    return false;
  }
  const Element& e = *hit.element;
  const std::uint64_t id = e.placed().id;
  if (e.kind() == Kind::Field) {
    focus_ = id;
    placeCaret(e, hit.toLayer, p);
    caretSince_ = clock_;
  } else {
    focus_.reset();
  }
  selection_ = e.selectable() ? std::optional(id) : std::nullopt;
  // Recorded for a disabled element too; pointerUp checks enabled at release. An id of 0 in press_
  // means that no press is under way.
  if (e.action()) press_ = Press{id, true, true, false, clock_, 0};
  if (hit.scroller) drag_ = Drag{hit.scroller->placed().id, p.y, hit.scroller->placed().scrollY};
  touched();
  return true;
}

bool Layer::pointerMove(Point p) {
  if (!held_) return false;
  if (drag_) {
    const double dy = p.y - drag_->startY;
    if (!drag_->moved && std::abs(dy) > kDragSlop) {
      drag_->moved = true;
      // Once the content is dragged, the press is cancelled for good, so letting go over the
      // button does not run its action. The amount is read before the flag and time change, so it
      // belongs to the state being left.
      if (press_.id && !press_.cancelled) {
        press_.amountThen = pressAmount();
        press_.cancelled = true;
        press_.changed = clock_;
      }
    }
    if (drag_->moved)
      if (Element* s = byId(drag_->id)) scrollBy(*s, drag_->startScroll - dy - s->placed().scrollY);
  }
  if (press_.id && !press_.cancelled && press_.down) {
    const bool inside = over(press_.id, p);
    if (inside != press_.inside) {
      press_.amountThen = pressAmount();
      press_.inside = inside;
      press_.changed = clock_;
    }
  }
  return true;
}

bool Layer::pointerUp(Point p) {
  const bool captured = std::exchange(held_, false);
  std::optional<Action> fire;
  if (press_.id && press_.down) {
    // Looked up again by id because the tree may have been rebuilt since the press; an element
    // that has gone fires nothing, and one still there fires its present action.
    const Element* e = byId(press_.id);
    if (e && !press_.cancelled && e->enabled() && e->action() && over(press_.id, p))
      fire = e->action();
    press_.amountThen = pressAmount();
    press_.down = false;
    press_.changed = clock_;
  }
  drag_.reset();
  // Comes after all changes to the members, and the return value is a local, because the
  // dispatcher may destroy this layer.
  run(std::move(fire));
  return captured;
}

bool Layer::wheel(const WheelTurn& w) {
  const Hit hit = pick(w.at);
  if (!hit.element) return false;
  if (hit.scroller)
    if (Element* s = byId(hit.scroller->placed().id)) scrollBy(*s, w.dy);
  // The turn counts as used even without a scroller or at the end of its range, so it does not
  // scroll what lies beneath.
  return true;
}

void Layer::scrollBy(Element& scroller, double dy) {
  Placement& p = scroller.placed();
  const double view = p.frame.height - 2 * scroller.style.border.width;
  // With a height of 300, a border of 1 and content of 500, the view is 298 and the offset stops
  // at 202. Content shorter than the view gives a range of 0, so it cannot scroll.
  const double to = std::clamp(p.scrollY + dy, 0.0, std::max(0.0, p.contentHeight - view));
  if (to == p.scrollY) return;
  // The offset is also stored by id in scrolls_, outside the tree that setRoot replaces.
  p.scrollY = scrolls_[p.id] = to;
  touched();
}

bool Layer::key(const KeyPress& k) {
  const std::string name = lower(k.key);
  const Element* f = focused();
  if (!f) {
    // With no field focused, a selected text can still be copied; this comes before the ring's
    // keys.
    if (selection_ && k.ctrl && name == "c" && clipboard_.write) {
      clipboard_.write(selectedText());
      return true;
    }
    if (name == "tab" && !k.ctrl) return moveKeyFocus(k.shift);
    if (name == "enter" || name == " ") return pressKeyFocused();
    return false;
  }
  TextEdit& edit = edits_[f->placed().id];
  const std::size_t limit = f->field().maxLength;
  caretSince_ = clock_;
  touched();
  if (name == "enter") {
    // Nothing of the layer may be used after this call, as submitting can rebuild or drop it.
    run(f->field().submit);
  } else if (name == "backspace") {
    edit.backspace();
  } else if (name == "delete") {
    edit.deleteForward();
  } else if (name == "arrowleft") {
    edit.left(k.shift);
  } else if (name == "arrowright") {
    edit.right(k.shift);
  } else if (name == "home") {
    edit.home(k.shift);
  } else if (name == "end") {
    edit.end(k.shift);
  } else if (name == "escape") {
    focus_.reset();
  } else if (k.ctrl && name == "a") {
    edit.selectAll();
  } else if (k.ctrl && name == "v") {
    if (clipboard_.read)
      if (const std::optional<std::string> text = clipboard_.read()) edit.insert(*text, limit);
  } else if (k.ctrl && (name == "c" || name == "x")) {
    // The order of the tests matters: the write happens for both copy and cut, and the text is
    // removed only for a cut whose write succeeded.
    if (edit.hasSelection() && clipboard_.write && clipboard_.write(edit.selectedText()) &&
        name == "x")
      edit.backspace();
  }
  return true;  // keys pressed in a field go no further
}

bool Layer::typed(const TextEntry& t) {
  const Element* f = focused();
  if (!f) return false;
  edits_[f->placed().id].insert(t.text, f->field().maxLength);
  caretSince_ = clock_;
  touched();
  return true;
}

void Layer::placeCaret(const Element& field, const Transform& toLayer, Point p) {
  TextEdit& edit = edits_[field.placed().id];
  const std::optional<Transform> inv = inverted(toLayer);
  if (!inv || edit.value().empty()) return;
  ResolvedText style = field.placed().text;
  // The value is shaped as one unbroken line, so that a single x position is enough to find the
  // index.
  style.wrap = TextWrap::None;
  const ShapedText shaped = kit_.shaper().shape(edit.value(), style, kUnbounded);
  const double inset = field.style.border.width + field.style.padding.left;
  const double width =
      field.placed().frame.width - 2 * field.style.border.width - field.style.padding.horizontal();
  // Text wider than the field is shifted left to keep the caret in view, so a click must add that
  // shift back. A caret at 250 in a width of 200 gives 52; a click 100 into the text area then
  // looks up x 152. This uses the caret as it stood before the click.
  const double shift = std::max(0.0, shaped.caretX(int(edit.caret())) - width + 2);
  edit.setCaret(std::size_t(shaped.indexAt(inv->apply(p).x - inset + shift)));
}

void Layer::run(std::optional<Action> action) {
  if (!action || !dispatcher_) return;
  // The dispatcher may rebuild or even drop this layer: it runs last, from a copy.
  const Dispatcher dispatch = dispatcher_;
  dispatch(*action);
}

// ---- Tests and tools ----

bool Layer::press(const Element& e) {
  const std::optional<Point> c = centreOf(e);
  if (!c || !takesInput()) return false;
  const Element* taker = pick(*c).element;
  // Worked out before any input is sent, since the release may rebuild the tree and leave both
  // pointers dangling. Either may hold the other: a label inside a button, or a card around one.
  const bool reached = taker && (contains(*taker, &e) || contains(e, taker));
  // The press goes to whatever is on top at that point, so another element covering the centre
  // runs its own action and the result is false.
  if (!input(PointerDown{*c})) return false;
  input(PointerUp{*c});
  return reached;
}

}  // namespace pellora::ui
