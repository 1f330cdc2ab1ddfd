/*
 * Translates a resolved text style into the drawing layer's paragraph settings and has its engine
 * shape the text. The overload for plain text wraps it in a single run and calls the one for runs,
 * which does the work. The style's colour and shadow play no part in shaping; draw() receives both
 * from its caller.
 */
#include "ui/text_shaper.h"

#include <cmath>
#include <string>

namespace pellora::ui {

// ---- ShapedText ----

double ShapedText::baseline() const {
  return layout_.metrics().baseline;
}

void ShapedText::draw(gfx::Canvas& canvas, Point at, Color color,
                      const std::optional<TextShadow>& shadow, double alpha) const {
  if (empty() || alpha <= 0) return;
  gfx::CanvasSave saved(canvas);
  canvas.setGlobalAlpha(alpha);
  layout_.draw(canvas, at, gfx::TextPaint{color, Color::transparent(), 0, shadow});
}

// ---- TextShaper ----

ShapedText TextShaper::shape(std::string_view text, const ResolvedText& style, double wrapWidth,
                             std::optional<double> alignWidth) {
  const TextRun run{std::string(text), {}, {}, {}};
  return shape(std::span(&run, 1), style, wrapWidth, alignWidth);
}

ShapedText TextShaper::shape(std::span<const TextRun> runs, const ResolvedText& style,
                             double wrapWidth, std::optional<double> alignWidth) {
  const bool wraps = style.wrap != TextWrap::None && std::isfinite(wrapWidth);
  const bool aligned = alignWidth && style.wrap != TextWrap::None;

  gfx::ParagraphStyle paragraph;
  paragraph.font = gfx::Font{
      style.size, static_cast<gfx::FontWeight>(style.weight),
      gfx::LetterSpacing::px(style.letterSpacing), style.upperCase,
      style.face == FontFace::Monospace ? gfx::FontFamily::Monospace : gfx::FontFamily::Fredoka};
  // A multiple of the size: 1.5 at 16 px gives 24. Zero leaves the paragraph's default in place.
  if (style.lineHeight > 0) paragraph.lineHeight = style.lineHeight * style.size;
  paragraph.underline = style.underline;
  // The alignment width wins over the wrap width: wrapping at 200 with an alignment width of 300
  // lays out at 300, yet the result still records 200. With neither, -1 is passed and 0 recorded.
  paragraph.width = aligned ? *alignWidth : (wraps ? wrapWidth : -1);
  paragraph.breakAnywhere = style.wrap == TextWrap::Anywhere;
  if (aligned)
    paragraph.align = style.align == TextAlign::Center  ? gfx::TextAlign::Center
                      : style.align == TextAlign::Right ? gfx::TextAlign::Right
                                                        : gfx::TextAlign::Left;
  return ShapedText(engine_.shape(runs, paragraph), wraps ? wrapWidth : 0, aligned);
}

}  // namespace pellora::ui
