// Text for panels: Pango layouts in the game's fonts, shaped once and drawn many times.
//
//   TextRun      a piece of text with its own weight, colour or underline (rich lines)
//   ShapedText   a shaped paragraph: size, drawing, caret geometry
//   TextShaper   makes ShapedText with the fonts of the drawing layer's TextEngine
//
// Text is always plain text: nothing in it is read as markup, and malformed UTF-8 is mended.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gfx/text.h"
#include "ui/style.h"

using PangoLayout = struct _PangoLayout;
using PangoContext = struct _PangoContext;

namespace pellora::ui {

struct TextRun {
  std::string text;
  std::optional<int> weight;  // unset: the element's
  std::optional<Color> color;
  std::optional<bool> underline;
  bool operator==(const TextRun&) const = default;
};

// Shaped text; copies share the Pango layout, which is never changed after shaping.
class ShapedText {
 public:
  ShapedText() = default;  // empty: no size, draws nothing
  ShapedText(const ShapedText& other);
  ShapedText& operator=(const ShapedText& other);
  ShapedText(ShapedText&& other) noexcept;
  ShapedText& operator=(ShapedText&& other) noexcept;
  ~ShapedText();

  [[nodiscard]] bool empty() const { return layout_ == nullptr; }
  [[nodiscard]] Size size() const;        // the logical extents of all lines
  [[nodiscard]] double baseline() const;  // of the first line, below the top
  [[nodiscard]] int lineCount() const;
  [[nodiscard]] double wrapWidth() const { return wrapWidth_; }
  [[nodiscard]] bool paragraphAligned() const { return aligned_; }

  // Draws with the top left at `at`: shadow first, then the text in `color` (runs keep their
  // own colours), everything times `alpha`.
  void draw(cairo_t* cr, Point at, Color color, const std::optional<TextShadow>& shadow,
            double alpha) const;
  // The x of a caret before byte `index` of the shaped text, from its left edge.
  [[nodiscard]] double caretX(int index) const;
  // The byte index of the character boundary nearest to x.
  [[nodiscard]] int indexAt(double x) const;

  [[nodiscard]] PangoLayout* native() const { return layout_; }

 private:
  friend class TextShaper;
  ShapedText(PangoLayout* layout, PangoLayout* plain, double wrapWidth, bool aligned);
  void release();

  PangoLayout* layout_ = nullptr;  // owned reference
  PangoLayout* plain_ = nullptr;   // the same without run colours, for the shadow; owned
  double wrapWidth_ = 0;
  bool aligned_ = false;
};

class TextShaper {
 public:
  // Uses the fonts of `engine`, which must outlive the shaper.
  explicit TextShaper(gfx::TextEngine& engine);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Wrapped to `wrapWidth` (infinite: one paragraph per line break). When `alignWidth` is
  // given, lines are aligned within it by the style's alignment; otherwise to the left.
  [[nodiscard]] ShapedText shape(std::span<const TextRun> runs, const ResolvedText& style,
                                 double wrapWidth, std::optional<double> alignWidth = {});
  [[nodiscard]] ShapedText shape(std::string_view text, const ResolvedText& style, double wrapWidth,
                                 std::optional<double> alignWidth = {});

  [[nodiscard]] std::size_t cachedLayouts() const;

 private:
  struct Cache;
  PangoContext* context_ = nullptr;  // owned reference
  std::string fredoka_;              // the family name of the game's font
  std::unique_ptr<Cache> cache_;
};

}  // namespace pellora::ui
