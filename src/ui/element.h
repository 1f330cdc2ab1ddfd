// Element: one node of a panel tree (a box, a piece of text or a text field) with its style,
// its children and what it does when pressed. Trees are built whole by short builder
// functions, handed to a Layer, and rebuilt whole when their state changes:
//
//   ui::column(ui::text("Paused").bold().fontSize(28),
//              ui::text("Keep playing").action("close"))
//       .width(380).padding(22, 20, 14).gap(8).align(ui::Align::Center);
//
// Setters return the element, so they chain on temporaries (moved) and on named elements.
// An element knows nothing of the game: actions are names with an optional text argument.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gfx/canvas.h"
#include "ui/motion.h"
#include "ui/style.h"
#include "ui/text_shaper.h"

namespace pellora::ui {

// What a press runs: a name and an optional argument (a level number, a key, an id...).
struct Action {
  std::string name;
  std::string argument;  // empty: none
  bool operator==(const Action&) const = default;
};

enum class Kind { Box, Text, Field };

// A one-line text field: typed text is kept by the layer between rebuilds.
struct FieldSpec {
  std::string placeholder;
  std::size_t maxLength = 0;     // characters; 0: no limit
  std::optional<Action> submit;  // run when Enter is pressed in the field
  Color placeholderColor = "#ffffff73"_rgb;
  Color selectionColor = "#ffe48a66"_rgb;
  bool operator==(const FieldSpec&) const = default;
};

// Where layout put an element; written by the layer, read by painting, hit tests and queries.
struct Placement {
  std::uint64_t id = 0;      // stable across rebuilds: from the keys (or places) up the tree
  Rect frame;                // border box, relative to the parent's border box
  Rect extent;               // all it paints (shadows, children), relative to the frame's origin
  double contentHeight = 0;  // of the children, for scrolling
  double scrollY = 0;
  ResolvedText text;
  ShapedText shaped;
  Point textAt;  // the text's top left, relative to the frame's origin
};

using ElementPainter = std::function<void(gfx::Canvas&, Rect box)>;

class Element {
 public:
  Style style;

  Element() = default;
  explicit Element(Kind kind) : kind_(kind) {}

  // ---- Reading ----
  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] const std::vector<TextRun>& runs() const { return runs_; }
  [[nodiscard]] std::string text() const;  // the runs joined; empty for boxes
  [[nodiscard]] const FieldSpec& field() const { return field_; }
  [[nodiscard]] const std::vector<Element>& children() const { return children_; }
  [[nodiscard]] std::vector<Element>& children() { return children_; }
  [[nodiscard]] const std::optional<Action>& action() const { return action_; }
  [[nodiscard]] bool enabled() const { return enabled_; }
  [[nodiscard]] bool blocksInput() const { return blocks_; }
  [[nodiscard]] bool selectable() const { return selectable_; }
  [[nodiscard]] const std::string& label() const { return label_; }  // accessible name
  [[nodiscard]] const std::string& name() const { return name_; }    // for lookups
  [[nodiscard]] const std::string& key() const { return key_; }      // identity in rebuilds
  [[nodiscard]] const std::vector<std::string>& tags() const { return tags_; }
  [[nodiscard]] bool hasTag(std::string_view tag) const;
  [[nodiscard]] const std::vector<Motion>& motions() const { return motions_; }
  [[nodiscard]] const std::optional<Transition>& transition() const { return transition_; }
  [[nodiscard]] const std::optional<PressEffect>& pressEffect() const { return press_; }
  [[nodiscard]] const ElementPainter& painter() const { return painter_; }
  // Whether pointer input stops here: actions (even disabled), fields, scrollers, blockers.
  [[nodiscard]] bool takesInput() const {
    return action_ || blocks_ || selectable_ || kind_ == Kind::Field || style.scroll;
  }
  [[nodiscard]] const Placement& placed() const { return placed_; }
  [[nodiscard]] Placement& placed() { return placed_; }

// One setter for lvalues and one for temporaries, sharing the body.
#define PELLORA_UI_SETTER(NAME, PARAMS, ARGS, ...) \
  Element& NAME PARAMS& {                          \
    __VA_ARGS__;                                   \
    return *this;                                  \
  }                                                \
  Element&& NAME PARAMS&& {                        \
    return std::move(NAME ARGS);                   \
  }

  // ---- Children ----
  PELLORA_UI_SETTER(add, (Element child), (std::move(child)), children_.push_back(std::move(child)))
  PELLORA_UI_SETTER(addAll, (std::vector<Element> more), (std::move(more)),
                    for (Element& c
                         : more) children_.push_back(std::move(c)))

  // ---- Size and place ----
  PELLORA_UI_SETTER(width, (Length v), (v), style.width = v)
  PELLORA_UI_SETTER(width, (double v), (v), style.width = px(v))
  PELLORA_UI_SETTER(height, (Length v), (v), style.height = v)
  PELLORA_UI_SETTER(height, (double v), (v), style.height = px(v))
  PELLORA_UI_SETTER(size, (double w, double h), (w, h), (style.width = px(w), style.height = px(h)))
  PELLORA_UI_SETTER(minWidth, (Length v), (v), style.minWidth = v)
  PELLORA_UI_SETTER(minWidth, (double v), (v), style.minWidth = px(v))
  PELLORA_UI_SETTER(minHeight, (double v), (v), style.minHeight = px(v))
  PELLORA_UI_SETTER(maxWidth, (Length v), (v), style.maxWidth = v)
  PELLORA_UI_SETTER(maxWidth, (double v), (v), style.maxWidth = px(v))
  PELLORA_UI_SETTER(maxHeight, (Length v), (v), style.maxHeight = v)
  PELLORA_UI_SETTER(maxHeight, (double v), (v), style.maxHeight = px(v))
  PELLORA_UI_SETTER(padding, (Insets v), (v), style.padding = v)
  PELLORA_UI_SETTER(padding, (double all), (all), style.padding = Insets::all(all))
  PELLORA_UI_SETTER(padding, (double v, double h), (v, h), style.padding = Insets::xy(v, h))
  PELLORA_UI_SETTER(padding, (double t, double h, double b), (t, h, b),
                    style.padding = Insets{t, h, b, h})
  PELLORA_UI_SETTER(margin, (Insets v), (v), style.margin = v)
  PELLORA_UI_SETTER(margin, (double v, double h), (v, h), style.margin = Insets::xy(v, h))
  PELLORA_UI_SETTER(grow, (double g = 1), (g), style.grow = g)
  PELLORA_UI_SETTER(alignSelf, (Align a), (a), style.alignSelf = a)
  PELLORA_UI_SETTER(span, (int columns), (columns), style.span = columns)
  PELLORA_UI_SETTER(anchors, (Anchors a), (a), style.anchors = a)
  PELLORA_UI_SETTER(offset, (double dx, double dy), (dx, dy), style.offset = Point{dx, dy})
  PELLORA_UI_SETTER(aspect, (double widthOverHeight), (widthOverHeight),
                    style.aspect = widthOverHeight)

  // ---- Children's arrangement ----
  PELLORA_UI_SETTER(flow, (Flow f), (f), style.flow = f)
  PELLORA_UI_SETTER(gap, (double g), (g), style.gap = g)
  PELLORA_UI_SETTER(lineGap, (double g), (g), style.lineGap = g)
  PELLORA_UI_SETTER(justify, (Justify j), (j), style.justify = j)
  PELLORA_UI_SETTER(align, (Align a), (a), style.align = a)
  PELLORA_UI_SETTER(scroll, (bool on = true), (on), style.scroll = on)
  PELLORA_UI_SETTER(clipChildren, (bool on = true), (on), style.clipChildren = on)

  // ---- Paint ----
  PELLORA_UI_SETTER(background, (Fill f), (std::move(f)), style.background = std::move(f))
  PELLORA_UI_SETTER(background, (Color c), (c), style.background = Fill::solid(c))
  PELLORA_UI_SETTER(picture, (gfx::Picture p, PictureFit fit = PictureFit::Stretch), (p, fit),
                    (style.picture = std::move(p), style.pictureFit = fit))
  PELLORA_UI_SETTER(border, (double w, Color c, double dash = 0), (w, c, dash),
                    style.border = Border{w, c, dash})
  PELLORA_UI_SETTER(radius, (CornerRadii r), (r), style.radius = r)
  PELLORA_UI_SETTER(shadow, (Shadow s), (s), style.shadows.push_back(s))
  PELLORA_UI_SETTER(opacity, (double o), (o), style.opacity = o)
  PELLORA_UI_SETTER(filter, (Filter f), (f), style.filter = f)
  PELLORA_UI_SETTER(backdropBlur, (double b), (b), style.backdropBlur = b)
  PELLORA_UI_SETTER(clip, (Clip c), (std::move(c)), style.clip = std::move(c))
  PELLORA_UI_SETTER(focusOutline, (double w, Color c), (w, c), style.focusOutline = Border{w, c})

  // ---- Text (inherited by the children) ----
  PELLORA_UI_SETTER(face, (FontFace f), (f), style.text.face = f)
  PELLORA_UI_SETTER(weight, (int w), (w), style.text.weight = w)
  PELLORA_UI_SETTER(bold, (), (), style.text.weight = 700)
  PELLORA_UI_SETTER(semibold, (), (), style.text.weight = 600)
  PELLORA_UI_SETTER(fontSize, (double s), (s), style.text.size = s)
  PELLORA_UI_SETTER(color, (Color c), (c), style.text.color = c)
  PELLORA_UI_SETTER(lineHeight, (double m), (m), style.text.lineHeight = m)
  PELLORA_UI_SETTER(letterSpacing, (double px), (px), style.text.letterSpacing = px)
  PELLORA_UI_SETTER(upperCase, (bool on = true), (on), style.text.upperCase = on)
  PELLORA_UI_SETTER(textAlign, (TextAlign a), (a), style.text.align = a)
  PELLORA_UI_SETTER(textShadow, (double dx, double dy, Color c), (dx, dy, c),
                    style.text.shadow = TextShadow{dx, dy, c})
  PELLORA_UI_SETTER(underline, (bool on = true), (on), style.text.underline = on)
  PELLORA_UI_SETTER(wrap, (TextWrap w), (w), style.text.wrap = w)

  // ---- Behaviour and identity ----
  PELLORA_UI_SETTER(action, (std::string name, std::string argument = {}),
                    (std::move(name), std::move(argument)),
                    action_ = Action{std::move(name), std::move(argument)})
  PELLORA_UI_SETTER(enabled, (bool on), (on), enabled_ = on)
  PELLORA_UI_SETTER(blockInput, (bool on = true), (on), blocks_ = on)
  PELLORA_UI_SETTER(selectable, (bool on = true), (on), selectable_ = on)
  PELLORA_UI_SETTER(label, (std::string l), (std::move(l)), label_ = std::move(l))
  PELLORA_UI_SETTER(name, (std::string n), (std::move(n)), name_ = std::move(n))
  PELLORA_UI_SETTER(key, (std::string k), (std::move(k)), key_ = std::move(k))
  PELLORA_UI_SETTER(tag, (std::string t), (std::move(t)), tags_.push_back(std::move(t)))
  PELLORA_UI_SETTER(motion, (Motion m), (m), motions_.push_back(m))
  PELLORA_UI_SETTER(transition, (Transition t), (t), transition_ = t)
  PELLORA_UI_SETTER(pressEffect, (PressEffect p), (p), press_ = p)
  PELLORA_UI_SETTER(paint, (ElementPainter p), (std::move(p)), painter_ = std::move(p))

  // ---- Text fields ----
  PELLORA_UI_SETTER(placeholder, (std::string p), (std::move(p)), field_.placeholder = std::move(p))
  PELLORA_UI_SETTER(maxLength, (std::size_t n), (n), field_.maxLength = n)
  PELLORA_UI_SETTER(onEnter, (std::string name, std::string argument = {}),
                    (std::move(name), std::move(argument)),
                    field_.submit = Action{std::move(name), std::move(argument)})
  PELLORA_UI_SETTER(fieldColors, (Color placeholder, Color selection), (placeholder, selection),
                    (field_.placeholderColor = placeholder, field_.selectionColor = selection))

#undef PELLORA_UI_SETTER

  // Replaces the text of a text element.
  void setRuns(std::vector<TextRun> runs) {
    runs_ = std::move(runs);
  }

 private:
  Kind kind_ = Kind::Box;
  std::vector<TextRun> runs_;
  FieldSpec field_;
  std::vector<Element> children_;
  std::optional<Action> action_;
  bool enabled_ = true;
  bool blocks_ = false;
  bool selectable_ = false;
  std::string label_, name_, key_;
  std::vector<std::string> tags_;
  std::vector<Motion> motions_;
  std::optional<Transition> transition_;
  std::optional<PressEffect> press_;
  ElementPainter painter_;
  Placement placed_;
};

// ---- Builders ----

template <typename... Children>
concept Elements = (std::convertible_to<Children, Element> && ...);

template <Elements... Children>
[[nodiscard]] Element box(Flow flow, Children&&... children) {
  Element e;
  e.style.flow = flow;
  e.children().reserve(sizeof...(children));
  (e.children().push_back(std::forward<Children>(children)), ...);
  return e;
}
template <Elements... C>
[[nodiscard]] Element column(C&&... children) {
  return box(Flow::Column, std::forward<C>(children)...);
}
template <Elements... C>
[[nodiscard]] Element row(C&&... children) {
  return box(Flow::Row, std::forward<C>(children)...).align(Align::Center);
}
template <Elements... C>
[[nodiscard]] Element wrapRow(C&&... children) {
  return box(Flow::Wrap, std::forward<C>(children)...).align(Align::Center);
}
template <Elements... C>
[[nodiscard]] Element stack(C&&... children) {
  return box(Flow::Stack, std::forward<C>(children)...).align(Align::Center);
}
// `columns` equal columns.
[[nodiscard]] Element grid(int columns, std::vector<Element> children = {});
// As many columns at least `minWidth` wide as fit.
[[nodiscard]] Element gridFit(double minWidth, std::vector<Element> children = {});

[[nodiscard]] Element text(std::string content);
[[nodiscard]] Element richText(std::vector<TextRun> runs);
// A box showing a picture at its own size (unless sized), stretched or fitted inside.
[[nodiscard]] Element image(gfx::Picture picture, PictureFit fit = PictureFit::Contain);
// A one-line text field; `name` identifies it (its typed text survives rebuilds).
[[nodiscard]] Element textField(std::string name);
// An empty box that takes the free room of a row or column.
[[nodiscard]] Element spacer();

}  // namespace pellora::ui
