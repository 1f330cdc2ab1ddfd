// Text for panels: the toolkit's side of the drawing layer's text (gfx/text.h), which shapes,
// keeps and draws it.
//
//   TextRun      a piece of text with its own weight, colour or underline (rich lines)
//   ShapedText   shaped text, with how it was wrapped and aligned for the layout's sake
//   TextShaper   shapes text in a panel's resolved text style with the drawing layer's engine
//
// Text is always plain text: nothing in it is read as markup, and malformed UTF-8 is mended.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "gfx/canvas.h"
#include "gfx/text.h"
#include "ui/style.h"

using PangoLayout = struct _PangoLayout;

namespace pellora::ui {

using gfx::TextRun;

// Shaped text; copies share it.
class ShapedText {
 public:
  ShapedText() = default;  // empty: no size, draws nothing

  [[nodiscard]] bool empty() const { return layout_.native() == nullptr; }
  [[nodiscard]] Size size() const { return layout_.size(); }  // the logical extents of all lines
  [[nodiscard]] double baseline() const;                      // of the first line, below the top
  [[nodiscard]] int lineCount() const { return layout_.lineCount(); }
  [[nodiscard]] double wrapWidth() const { return wrapWidth_; }
  [[nodiscard]] bool paragraphAligned() const { return aligned_; }

  // Draws with the top left at `at`: shadow first, then the text in `color` (runs keep their
  // own colours), everything times `alpha` (whatever the canvas' own global alpha).
  void draw(gfx::Canvas& canvas, Point at, Color color, const std::optional<TextShadow>& shadow,
            double alpha) const;
  // The x of a caret before byte `index` of the shaped text, from its left edge.
  [[nodiscard]] double caretX(int index) const { return layout_.caretX(index); }
  // The byte index of the character boundary nearest to x.
  [[nodiscard]] int indexAt(double x) const { return layout_.indexAt(x); }

  // Identifies the shaped text (kept alive by any copy).
  [[nodiscard]] PangoLayout* native() const { return layout_.native(); }

 private:
  friend class TextShaper;
  ShapedText(gfx::TextLayout layout, double wrapWidth, bool aligned)
      : layout_(std::move(layout)), wrapWidth_(wrapWidth), aligned_(aligned) {}

  gfx::TextLayout layout_;
  double wrapWidth_ = 0;
  bool aligned_ = false;
};

class TextShaper {
 public:
  // Shapes with `engine`, which must outlive the shaper and keeps what it shapes.
  explicit TextShaper(gfx::TextEngine& engine) : engine_(engine) {}

  // Wrapped to `wrapWidth` (infinite: one paragraph per line break). When `alignWidth` is
  // given, lines are aligned within it by the style's alignment; otherwise to the left.
  [[nodiscard]] ShapedText shape(std::span<const TextRun> runs, const ResolvedText& style,
                                 double wrapWidth, std::optional<double> alignWidth = {});
  [[nodiscard]] ShapedText shape(std::string_view text, const ResolvedText& style, double wrapWidth,
                                 std::optional<double> alignWidth = {});

 private:
  gfx::TextEngine& engine_;
};

}  // namespace pellora::ui
