// Layer: one full-window sheet of panels (a head-up display, the card layer, a hub panel,
// toasts, a notice). It holds one element tree, lays it out for the window, runs its motions
// on the clock it is given, draws it, and turns pointer and key input into actions.
//
//   content     setRoot (rebuilt whole on every change), edit (small changes in place)
//   stacking    order, visibility, whether it takes input at all
//   host        hitTest, input, advance, draw, wantsFrame, damage: what a window loop calls
//   fields      typed text, focus and selection, kept across rebuilds
//   tests       press, centreOf, renderPng
//
// Pointer input goes to the topmost element under the pointer that takes input (one with an
// action, a field, a scroller, or one that blocks input); where there is none, the layer
// lets the event pass. A press runs the dispatcher with the element's action when it is
// released over the same element and the element is enabled; a disabled element takes the
// press and does nothing. Key presses go to the focused field and no further.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/canvas.h"
#include "ui/affine.h"
#include "ui/element.h"
#include "ui/input.h"
#include "ui/painter.h"
#include "ui/text_edit.h"
#include "ui/toolkit.h"

namespace pellora::ui {

class Layer {
 public:
  using Dispatcher = std::function<void(const Action&)>;
  struct Clipboard {
    std::function<std::optional<std::string>()> read;  // none: empty or unreadable
    std::function<bool(std::string_view)> write;       // false: it failed
  };

  // Draws with `kit`, which must outlive the layer.
  explicit Layer(Toolkit& kit, int order = 0);
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // ---- Content ----
  // Replaces the tree. Its motions start at the next advance; elements with a transition that
  // stand in the same place of the old tree glide from their old frame and colour.
  void setRoot(Element root);
  void clear();  // no tree: draws nothing, takes nothing
  [[nodiscard]] const Element* root() const { return root_ ? &*root_ : nullptr; }
  // Changes the tree in place (another part adding to a card); running motions go on.
  void edit(const std::function<void(Element&)>& change);

  // ---- Stacking ----
  [[nodiscard]] int order() const { return order_; }
  void setOrder(int order) { order_ = order; }
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool visible);
  // false: the layer never takes input (toasts, particles, a splash).
  void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
  [[nodiscard]] bool takesInput() const { return visible_ && inputEnabled_ && root_; }

  void setDispatcher(Dispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
  void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }
  void resize(Size viewport);
  [[nodiscard]] Size viewport() const { return viewport_; }

  // ---- Host ----
  // Whether something of the layer that takes input lies under the point.
  [[nodiscard]] bool hitTest(Point p) const;
  // Returns whether the layer used the event; unused events go on to what lies beneath.
  bool input(const InputEvent& event);
  // Moves the layer's clock on; `seconds` may be 0.
  void advance(double seconds);
  // Draws over what the canvas holds; `beneathChanged`: whether what lies beneath changed
  // since the last draw (backdrop blurs are made again only then, which is the costly part of
  // a shade: a host whose lower layers move on every frame, like falling particles, may pass
  // true only every few frames; a blur a frame or two old does not show under a shade).
  void draw(gfx::Canvas& canvas, bool beneathChanged = true);
  // Whether the layer needs drawing: its tree or state changed, or something moves.
  [[nodiscard]] bool wantsFrame() const;
  // The part of the window to draw again (none: nothing changed since the last draw).
  [[nodiscard]] std::optional<Rect> damage() const;
  // Seconds until the layer changes by itself when nothing moves (a caret's blink); none.
  [[nodiscard]] std::optional<double> nextChangeIn() const;
  [[nodiscard]] bool wantsTextInput() const { return focused() != nullptr; }
  [[nodiscard]] std::optional<Rect> textInputRect() const;
  [[nodiscard]] Cursor cursorAt(Point p) const;
  [[nodiscard]] double time() const { return clock_; }

  // ---- Fields and selection ----
  [[nodiscard]] std::optional<std::string> fieldValue(std::string_view name) const;
  bool setFieldValue(std::string_view name, std::string value);
  bool focus(std::string_view fieldName);
  void blur();
  [[nodiscard]] std::string focusedName() const;
  // Selects a named text element as a whole (as a click on a selectable text does).
  bool selectText(std::string_view name);
  [[nodiscard]] std::string selectedText() const;

  // ---- Keyboard ----
  // A ring the keyboard moves over the enabled elements that carry an action, in paint order
  // (Tab forwards, Shift+Tab back, round at the ends); Enter or Space presses the element it is
  // on. It stays on the element with the same action across rebuilds and goes at a pointer
  // press, when the layer is hidden or cleared, or by dropKeyFocus.
  bool moveKeyFocus(bool backwards);  // false when nothing here takes a press
  [[nodiscard]] const Element* keyFocused() const;
  bool pressKeyFocused();  // false without a ring
  void dropKeyFocus();

  // ---- Tests and tools ----
  // A pointer press and release at the element's centre, through hit testing: true when the
  // element (or one inside it) took the press.
  bool press(const Element& e);
  [[nodiscard]] std::optional<Point> centreOf(const Element& e) const;
  [[nodiscard]] std::optional<Rect> screenBounds(const Element& e) const;
  // Draws the layer alone over `background` at a device pixel ratio and writes a PNG.
  bool renderPng(const std::string& file, double ratio = 1,
                 Color background = Color::transparent());

 private:
  class LayerScene;
  struct Glide {
    Rect from, to;
    std::optional<Color> fromColour, toColour;
    Transition how;
  };
  struct Press {
    std::uint64_t id = 0;
    bool down = false, inside = false, cancelled = false;
    double changed = -1;  // clock time of the last down or up
    double amountThen = 0;
  };
  struct Drag {
    std::uint64_t id = 0;
    double startY = 0, startScroll = 0;
    bool moved = false;
  };
  // Which element the keyboard's ring is on: the nth of those carrying this action.
  struct KeyMark {
    Action action;
    int nth = 0;
  };
  struct Snapshot {
    Rect frame;
    std::optional<Color> colour;
  };

  void relayout();
  void reindex(Element& e);
  [[nodiscard]] Element* byId(std::uint64_t id) const;
  [[nodiscard]] Element* byName(std::string_view name) const;
  [[nodiscard]] Element* focused() const;
  [[nodiscard]] double elapsed() const { return mountPending_ ? 0 : clock_ - mount_; }
  [[nodiscard]] double ageOf(const Element& e) const;  // seconds since it appeared
  [[nodiscard]] Pose poseOf(const Element& e) const;
  [[nodiscard]] Rect frameOf(const Element& e) const;
  [[nodiscard]] std::optional<Color> colourOf(const Element& e) const;
  [[nodiscard]] double pressAmount() const;
  [[nodiscard]] bool moving() const;
  [[nodiscard]] bool caretOn() const;
  void touched() { damaged_ = true; }

  // Hit testing (layer_input.cpp).
  struct Hit {
    const Element* element = nullptr;
    Transform toLayer;                  // from the element's own coordinates
    const Element* scroller = nullptr;  // the nearest scrolling element holding it
    bool over = false;                  // the point is over the element or something inside it
  };
  [[nodiscard]] Hit pick(Point p) const;
  [[nodiscard]] Hit pickIn(const Element& e, const Transform& parentToLayer, Point p) const;
  [[nodiscard]] bool over(std::uint64_t id, Point p) const;  // p inside that element's box
  [[nodiscard]] std::optional<Transform> transformOf(std::uint64_t id) const;
  // Calls `visit` with every element and the transform from its coordinates to the layer's.
  void walk(const std::function<void(const Element&, const Transform&)>& visit) const;
  [[nodiscard]] std::optional<Rect> movingBounds() const;
  bool pointerDown(Point p);
  bool pointerMove(Point p);
  bool pointerUp(Point p);
  bool wheel(const WheelTurn& w);
  bool key(const KeyPress& k);
  bool typed(const TextEntry& t);
  void scrollBy(Element& scroller, double dy);
  void placeCaret(const Element& field, const Transform& toLayer, Point p);
  void run(std::optional<Action> action);
  // The elements the keyboard's ring may stand on, in paint order (layer_keys.cpp).
  [[nodiscard]] std::vector<const Element*> keyTargets() const;
  [[nodiscard]] std::optional<KeyMark> markOf(const Element& e) const;
  void paintKeyFocus(gfx::Canvas& canvas) const;

  Toolkit& kit_;
  std::uint64_t salt_;     // makes this layer's element ids its own
  CacheOwner cacheOwner_;  // marks what its painting keeps in the toolkit's caches
  int order_ = 0;
  bool visible_ = true;
  bool inputEnabled_ = true;
  Dispatcher dispatcher_;
  Clipboard clipboard_;
  Size viewport_;

  std::optional<Element> root_;
  std::unordered_map<std::uint64_t, Element*> index_;
  std::vector<Element*> animated_;  // with motions, transitions or a press effect

  double clock_ = 0, mount_ = 0;
  bool mountPending_ = false;
  std::unordered_map<std::uint64_t, Glide> glides_;
  // When keyed elements with motions appeared (none: at the next advance); they keep their
  // age across rebuilds, so a toast fades on time while others come and go.
  std::unordered_map<std::uint64_t, std::optional<double>> appeared_;
  std::unordered_map<std::uint64_t, double> scrolls_;
  std::unordered_map<std::uint64_t, TextEdit> edits_;
  std::optional<std::uint64_t> focus_, selection_;
  double caretSince_ = 0;
  Press press_;
  std::optional<Drag> drag_;
  bool held_ = false;  // the layer took the pointer's press: its moves and release are ours
  std::optional<KeyMark> keyFocus_;

  bool damaged_ = true;        // changed as a whole since the last draw
  bool freshBackdrop_ = true;  // a new tree, size or showing: no kept backdrop holds
  mutable bool drewMoving_ = false;
  mutable bool drewCaret_ = false;
  std::optional<Rect> movedBounds_;  // what moving elements covered at the last draw
};

}  // namespace pellora::ui
