// Style: how one element is sized, placed, painted and written. Plain values, no behaviour
// beyond resolving themselves against a box.
//
//   Length        px + share of the parent + shares of the viewport (like CSS calc())
//   Insets        padding and margin
//   Fill          solid colour, linear gradient at any angle, radial gradient
//   Border, Shadow, Filter, Clip
//   TextStyle     inherited text properties; unset fields come from the parent
//   Style         everything above for one element
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gfx/picture.h"
#include "gfx/text.h"

namespace pellora::ui {

using gfx::Color;
using gfx::CornerRadii;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

// ---- Colours written as the game's tables write them ----
namespace detail {
consteval int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hexadecimal digit");
}
}  // namespace detail

// "#rrggbb" or "#rrggbbaa" at compile time: "#ffffff4d"_rgb.
consteval Color operator""_rgb(const char* s, std::size_t n) {
  if ((n != 7 && n != 9) || s[0] != '#') throw std::invalid_argument("colour is #rrggbb[aa]");
  int v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < n; i += 2)
    v[i / 2] = detail::hexDigit(s[i + 1]) * 16 + detail::hexDigit(s[i + 2]);
  return Color::rgb(v[0], v[1], v[2], v[3] / 255.0);
}

// ---- Lengths ----

// px + parent × (the parent's content size on that axis) + vw × viewport width + vh × viewport
// height. A share of a parent whose size is not known yet (unbounded) counts as unset.
struct Length {
  double px = 0, parent = 0, vw = 0, vh = 0;

  [[nodiscard]] constexpr Length operator+(Length o) const {
    return {px + o.px, parent + o.parent, vw + o.vw, vh + o.vh};
  }
  [[nodiscard]] constexpr Length operator-(Length o) const {
    return {px - o.px, parent - o.parent, vw - o.vw, vh - o.vh};
  }
  // The value in pixels; none when it needs an unbounded parent size.
  [[nodiscard]] std::optional<double> resolve(double parentSize, Size viewport) const {
    if (parent != 0 && !std::isfinite(parentSize)) return std::nullopt;
    return px + (parent != 0 ? parent * parentSize : 0) + vw * viewport.width +
           vh * viewport.height;
  }
  constexpr bool operator==(const Length&) const = default;
};

[[nodiscard]] constexpr Length px(double v) {
  return {v, 0, 0, 0};
}
[[nodiscard]] constexpr Length share(double s) {
  return {0, s, 0, 0};
}  // of the parent
[[nodiscard]] constexpr Length vw(double s) {
  return {0, 0, s, 0};
}  // of the window width
[[nodiscard]] constexpr Length vh(double s) {
  return {0, 0, 0, s};
}  // of the window height

struct Insets {
  double top = 0, right = 0, bottom = 0, left = 0;

  [[nodiscard]] static constexpr Insets all(double v) { return {v, v, v, v}; }
  // CSS order for two values: vertical, then horizontal ("6 px by 10 px").
  [[nodiscard]] static constexpr Insets xy(double vertical, double horizontal) {
    return {vertical, horizontal, vertical, horizontal};
  }
  [[nodiscard]] constexpr double horizontal() const { return left + right; }
  [[nodiscard]] constexpr double vertical() const { return top + bottom; }
  constexpr bool operator==(const Insets&) const = default;
};

// ---- Paint ----

struct Stop {
  double at = 0;  // 0 to 1 along the gradient
  Color color;
  constexpr bool operator==(const Stop&) const = default;
};

// What a background is filled with. Gradients are given relative to the box they fill.
struct Fill {
  enum class Kind { None, Solid, Linear, Radial };
  Kind kind = Kind::None;
  Color color;              // Solid
  double angle = 180;       // Linear: degrees, CSS convention (180: top to bottom)
  Point centre{0.5, 0.5};   // Radial: shares of the box; the circle reaches the farthest corner
  std::vector<Stop> stops;  // Linear and Radial

  [[nodiscard]] static Fill solid(Color c) { return {Kind::Solid, c, 180, {0.5, 0.5}, {}}; }
  [[nodiscard]] static Fill linear(double angleDeg, std::vector<Stop> stops) {
    return {Kind::Linear, {}, angleDeg, {0.5, 0.5}, std::move(stops)};
  }
  // Top to bottom, from `top` to `bottom`.
  [[nodiscard]] static Fill vertical(Color top, Color bottom) {
    return linear(180, {{0, top}, {1, bottom}});
  }
  [[nodiscard]] static Fill radial(Point centre, std::vector<Stop> stops) {
    return {Kind::Radial, {}, 180, centre, std::move(stops)};
  }

  [[nodiscard]] bool visible() const { return kind != Kind::None; }
  // The paint that fills `box` as CSS would; none for Kind::None. `alpha` scales every colour.
  [[nodiscard]] std::optional<gfx::Paint> resolve(Rect box, double alpha = 1) const;
  bool operator==(const Fill&) const = default;
};

struct Border {
  double width = 0;
  Color color;
  double dash = 0;  // dash and gap length; 0: a solid line
  constexpr bool operator==(const Border&) const = default;
};

// A CSS box shadow: outer (outside the border box) or inset (inside the border). A blur of b
// spreads the edge over b pixels, as CSS does (a Gaussian of deviation b / 2). With no blur
// and no offset, a spread draws a ring.
struct Shadow {
  double dx = 0, dy = 0, blur = 0, spread = 0;
  Color color = "#00000040"_rgb;
  bool inset = false;

  [[nodiscard]] static constexpr Shadow drop(double dx, double dy, double blur, Color c,
                                             double spread = 0) {
    return {dx, dy, blur, spread, c, false};
  }
  [[nodiscard]] static constexpr Shadow ring(double width, Color c) {
    return {0, 0, 0, width, c, false};
  }
  [[nodiscard]] static constexpr Shadow glow(double blur, Color c) {
    return {0, 0, blur, 0, c, false};
  }
  [[nodiscard]] static constexpr Shadow inner(double dx, double dy, double blur, Color c,
                                              double spread = 0) {
    return {dx, dy, blur, spread, c, true};
  }
  [[nodiscard]] static constexpr Shadow innerRing(double width, Color c) {
    return {0, 0, 0, width, c, true};
  }
  // How far past the border box an outer shadow reaches on each side.
  [[nodiscard]] double reach() const {
    return inset ? 0 : std::max(0.0, spread + blur + std::max(std::abs(dx), std::abs(dy)));
  }
  constexpr bool operator==(const Shadow&) const = default;
};

// Colour filters applied to an element and everything in it, as the CSS filter functions.
struct Filter {
  double saturate = 1;    // 0: grey, 1: unchanged
  double brightness = 1;  // 1: unchanged
  double grayscale = 0;   // 1: fully grey

  [[nodiscard]] constexpr bool identity() const {
    return saturate == 1 && brightness == 1 && grayscale == 0;
  }
  constexpr bool operator==(const Filter&) const = default;
};

// A clip shape for an element and all it draws (like CSS clip-path).
struct Clip {
  enum class Kind { None, Ellipse, Polygon };
  Kind kind = Kind::None;
  std::vector<Point> points;  // Polygon: shares of the box

  // The ten-point star through its box's points.
  [[nodiscard]] static Clip star();
  [[nodiscard]] static Clip ellipse() { return {Kind::Ellipse, {}}; }
  bool operator==(const Clip&) const = default;
};

// ---- Text ----

enum class FontFace { Fredoka, Monospace };
enum class TextAlign { Left, Center, Right };
enum class TextWrap { Words, Anywhere, None };  // None keeps one line

using gfx::TextShadow;  // a copy of the text in one colour, moved by (dx, dy), beneath it

// Text properties; an unset field takes the parent's value (as CSS inherits them).
struct TextStyle {
  std::optional<FontFace> face;
  std::optional<int> weight;   // 600 or 700
  std::optional<double> size;  // pixels
  std::optional<Color> color;
  std::optional<double> lineHeight;     // multiple of the size; unset: the font's own
  std::optional<double> letterSpacing;  // pixels
  std::optional<bool> upperCase;
  std::optional<TextAlign> align;
  std::optional<TextShadow> shadow;
  std::optional<bool> underline;
  std::optional<TextWrap> wrap;

  // This style's fields over `parent`'s.
  [[nodiscard]] TextStyle over(const TextStyle& parent) const;
  bool operator==(const TextStyle&) const = default;
};

// The colour of text that names none: the window's own text colour, a white touched with blue.
inline constexpr Color kPageText = "#f4f7ff"_rgb;

// A text style with every field set: what text is finally drawn with.
struct ResolvedText {
  FontFace face = FontFace::Fredoka;
  int weight = 600;
  double size = 16;
  Color color = kPageText;
  double lineHeight = 0;  // 0: the font's own
  double letterSpacing = 0;
  bool upperCase = false;
  TextAlign align = TextAlign::Left;
  std::optional<TextShadow> shadow;
  bool underline = false;
  TextWrap wrap = TextWrap::Words;

  [[nodiscard]] static ResolvedText from(const TextStyle& s);
  bool operator==(const ResolvedText&) const = default;
};

// ---- Layout vocabulary ----

enum class Flow {
  Column,  // children top to bottom
  Row,     // children left to right
  Wrap,    // rows that wrap onto new lines (chips)
  Grid,    // equal columns: a fixed count, or as many of a minimum width as fit
  Stack,   // children over each other, each placed by the alignment
};
enum class Justify { Start, Center, End, SpaceBetween };  // along the flow
enum class Align { Start, Center, End, Stretch };         // across the flow
enum class PictureFit { Stretch, Contain };

// Placement outside the flow, against the parent's border box; negative values reach out.
struct Anchors {
  std::optional<double> left, top, right, bottom;

  [[nodiscard]] static Anchors topLeft(double top, double left) {
    return {left, top, std::nullopt, std::nullopt};
  }
  [[nodiscard]] static Anchors topRight(double top, double right) {
    return {std::nullopt, top, right, std::nullopt};
  }
  [[nodiscard]] static Anchors bottomLeft(double bottom, double left) {
    return {left, std::nullopt, std::nullopt, bottom};
  }
  [[nodiscard]] static Anchors bottomRight(double bottom, double right) {
    return {std::nullopt, std::nullopt, right, bottom};
  }
  // All four edges `inset` inside the parent's: the child covers it.
  [[nodiscard]] static Anchors fill(double inset = 0) { return {inset, inset, inset, inset}; }
  constexpr bool operator==(const Anchors&) const = default;
};

struct Style {
  // -- Size and place (border box: padding and border are inside the size) --
  std::optional<Length> width, height;
  Length minWidth, minHeight;
  std::optional<Length> maxWidth, maxHeight;
  Insets padding, margin;
  double grow = 0;                 // share of the free room along the parent's flow
  std::optional<Align> alignSelf;  // overrides the parent's `align`
  int span = 1;                    // grid columns taken
  std::optional<Anchors> anchors;  // set: out of the flow
  Point offset;                    // moved after layout (like CSS relative position)
  double aspect = 0;               // a picture box: width over height kept (0: the picture's)

  // -- Children --
  Flow flow = Flow::Column;
  double gap = 0;       // between children along the flow (grid: between columns)
  double lineGap = -1;  // between wrapped lines and grid rows; negative: same as gap
  Justify justify = Justify::Start;
  Align align = Align::Stretch;  // Stack: both axes
  int columns = 0;               // Grid: a fixed count, or 0 to fit minColumnWidth
  double minColumnWidth = 0;
  bool scroll = false;        // scrolls vertically when the content is taller
  bool clipChildren = false;  // children are cut at the padding box's rounded edge

  // -- Paint, in this order: shadows, background, picture, inset shadows, border --
  Fill background;
  gfx::Picture picture;  // stretched to the border box, over the background
  PictureFit pictureFit = PictureFit::Stretch;
  Border border;
  CornerRadii radius;  // radii too large for the box shrink together
  std::vector<Shadow> shadows;
  double opacity = 1;
  Filter filter;
  double backdropBlur = 0;  // blurs what lies beneath the box (before the background)
  Clip clip;
  std::optional<Border> focusOutline;  // drawn just outside the box while it has focus

  TextStyle text;
};

}  // namespace pellora::ui
