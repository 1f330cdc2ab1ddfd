// Text: the game's lines drawn with Pango in the embedded Fredoka font (weights 600 and 700),
// with the system's sans-serif and colour emoji as fallbacks for what Fredoka lacks.
//
//   Font, TextPaint, TextStyle   what to draw with: size, weight, spacing; fill, outline, shadow
//   TextRun, ParagraphStyle      rich paragraphs: pieces in their own weight, colour, underline
//   TextEngine                   the fonts (one per program): draw, drawSpans, measure, layout,
//                                shape (the panels' text), with one cache of shaped text
//   TextLayout                   text shaped once (optionally wrapped), drawn many times
//
// Caller text is always plain text: nothing in it is read as markup, and malformed UTF-8 is
// mended.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/asset_store.h"
#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/shared_handle.h"

using PangoLayout = struct _PangoLayout;

namespace pellora::gfx {

enum class FontWeight { SemiBold = 600, Bold = 700 };
enum class FontFamily {
  Fredoka,    // the game's font, with fallbacks for characters it lacks
  SansSerif,  // the system's sans-serif
  Monospace,  // the system's monospace (a player's key)
};
enum class TextAlign { Left, Center, Right };                 // where the anchor x is on the line
enum class TextBaseline { Top, Middle, Alphabetic, Bottom };  // where the anchor y is

// Extra room between neighbouring characters, in pixels or in ems of the font size (a line
// of n characters grows by n − 1 times it, so centred text stays centred on its ink).
struct LetterSpacing {
  double amount = 0;
  bool inEm = false;

  [[nodiscard]] static constexpr LetterSpacing px(double v) { return {v, false}; }
  [[nodiscard]] static constexpr LetterSpacing em(double v) { return {v, true}; }
  [[nodiscard]] constexpr double pixels(double fontSize) const {
    return inEm ? amount * fontSize : amount;
  }
  constexpr bool operator==(const LetterSpacing&) const = default;
};

struct Font {
  double size = 16;  // pixels (logical: the canvas transform scales it)
  FontWeight weight = FontWeight::SemiBold;
  LetterSpacing spacing{};
  bool upperCase = false;  // shown in capitals, whatever the text's case
  FontFamily family = FontFamily::Fredoka;
  constexpr bool operator==(const Font&) const = default;
};

// A copy of the text in one colour, moved by (dx, dy), drawn under it.
struct TextShadow {
  double dx = 0, dy = 0;
  Color color;
  constexpr bool operator==(const TextShadow&) const = default;
};

struct TextPaint {
  Color fill = Color::white();  // a transparent fill draws no fill
  Color outline = Color::transparent();
  double outlineWidth = 0;             // the stroke's full width; drawn under the fill
  std::optional<TextShadow> shadow{};  // under the outline and the fill
};

struct TextStyle {
  Font font{};
  TextPaint paint{};
  TextAlign align = TextAlign::Left;
  TextBaseline baseline = TextBaseline::Alphabetic;
};

// A piece of one line in its own fill colour (see TextEngine::drawSpans).
struct TextSpan {
  std::string_view text{};
  Color color{};
};

// A piece of a paragraph; what it leaves unset is the paragraph's.
struct TextRun {
  std::string text;
  std::optional<int> weight;  // 600 or 700
  std::optional<Color> color;
  std::optional<bool> underline;
  bool operator==(const TextRun&) const = default;
};

// How TextEngine::shape lays out a paragraph.
struct ParagraphStyle {
  Font font{};
  double lineHeight = 0;  // from baseline to baseline, pixels; 0: the font's own
  bool underline = false;
  double width = -1;                  // lines wrap to it; negative: they break only at line breaks
  bool breakAnywhere = false;         // a wrapped line may break between any two characters
  TextAlign align = TextAlign::Left;  // of the lines within the width
  bool operator==(const ParagraphStyle&) const = default;
};

struct TextMetrics {
  double width = 0;     // advance width, letter spacing included
  double height = 0;    // from the top of the first line to the bottom of the last
  double baseline = 0;  // the first line's baseline, below the top
  Rect ink{};           // the inked pixels, relative to the top left
};

// Shaped text; copies share it. Drawn with its top left at a point.
class TextLayout {
 public:
  TextLayout() = default;  // empty: draws nothing, measures 0

  [[nodiscard]] TextMetrics metrics() const;
  [[nodiscard]] Size size() const;
  [[nodiscard]] int lineCount() const;
  // The x of a caret before byte `index` of the text (clamped to it), from the left edge.
  [[nodiscard]] double caretX(int index) const;
  // The byte index of the character boundary nearest to x on the first line.
  [[nodiscard]] int indexAt(double x) const;
  // Shadow first, then outline, then fill, each under the canvas' global alpha. Pieces in
  // their own colours keep them (and their shadow takes the shadow's colour).
  void draw(Canvas& canvas, Point topLeft, const TextPaint& paint) const;

  // Identifies the shaped text (kept alive by any copy).
  [[nodiscard]] PangoLayout* native() const { return layout_.get(); }

 private:
  friend class TextEngine;
  static PangoLayout* reference(PangoLayout* layout);
  static void release(PangoLayout* layout);
  using Handle = SharedHandle<PangoLayout, reference, release>;
  explicit TextLayout(PangoLayout* layout, PangoLayout* plain = nullptr)
      : layout_(layout), plain_(plain) {}
  Handle layout_;
  Handle plain_;  // the same without its pieces' colours, for the shadow; none without colours
};

class TextEngine {
 public:
  // The fonts of `store` ("the Fredoka 600 and 700 fonts"); text still draws, in the system's
  // sans-serif, when they cannot be loaded (see hasFredoka).
  [[nodiscard]] static std::unique_ptr<TextEngine> create(const AssetStore& store);
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Whether the embedded Fredoka of this weight is in use.
  [[nodiscard]] bool hasFredoka(FontWeight weight) const;

  // One line (or more, at line breaks in the text) anchored at `at` by align and baseline.
  void draw(Canvas& canvas, std::string_view text, Point at, const TextStyle& style);
  // Pieces drawn as one line, each filled in its own colour; the style's fill is not used.
  void drawSpans(Canvas& canvas, std::span<const TextSpan> spans, Point at, const TextStyle& style);
  [[nodiscard]] TextMetrics measure(std::string_view text, const Font& font);
  // Wrapped at word boundaries to `maxWidth` (0: no wrapping); lines aligned within it.
  // `lineHeight` > 0 sets the distance between baselines as a multiple of the line height.
  [[nodiscard]] TextLayout layout(std::string_view text, const Font& font, double maxWidth = 0,
                                  TextAlign align = TextAlign::Left, double lineHeight = 0);
  // A paragraph of pieces, shaped once and kept: the same runs in the same style give the
  // same layout until the cache starts over.
  [[nodiscard]] TextLayout shape(std::span<const TextRun> runs, const ParagraphStyle& style);

  // How many shaped texts are kept (at most kCachedLayouts).
  [[nodiscard]] std::size_t cachedLayouts() const;
  static constexpr std::size_t kCachedLayouts = 1536;

 private:
  struct Fonts;
  explicit TextEngine(std::unique_ptr<Fonts> fonts);
  const TextLayout& cachedLayout(std::string_view text, const Font& font);
  const TextLayout& spansLayout(std::span<const TextSpan> spans, const Font& font);
  const TextLayout& cachedParagraph(std::span<const TextRun> runs, const ParagraphStyle& style);

  std::unique_ptr<Fonts> fonts_;
};

}  // namespace pellora::gfx
