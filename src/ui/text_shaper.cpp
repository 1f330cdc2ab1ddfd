#include "ui/text_shaper.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <unordered_map>
#include <utility>

namespace pellora::ui {
namespace {

// Shaped layouts kept for rebuilt trees; past this many the cache starts over.
constexpr std::size_t kCacheSize = 1024;

double units(int v) {
  return v / double(PANGO_SCALE);
}

int pangoUnits(double v) {
  return static_cast<int>(std::lround(v * PANGO_SCALE));
}

void appendValid(std::string& out, std::string_view text) {
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    out.append(text);
    return;
  }
  gchar* mended = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  out.append(mended);
  g_free(mended);
}

void insert(PangoAttrList* list, PangoAttribute* attr, std::size_t from, std::size_t to) {
  attr->start_index = static_cast<guint>(from);
  attr->end_index = static_cast<guint>(to);
  pango_attr_list_insert(list, attr);
}

guint16 channel16(std::uint8_t v) {
  return static_cast<guint16>(v * 257);
}

bool hasNonAscii(PangoLayout* layout) {
  for (const char* p = pango_layout_get_text(layout); *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

void setSource(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * alpha);
}

}  // namespace

// ---- ShapedText ----

ShapedText::ShapedText(PangoLayout* layout, PangoLayout* plain, double wrapWidth, bool aligned)
    : layout_(layout), plain_(plain), wrapWidth_(wrapWidth), aligned_(aligned) {}

ShapedText::ShapedText(const ShapedText& other)
    : layout_(other.layout_ ? PANGO_LAYOUT(g_object_ref(other.layout_)) : nullptr),
      plain_(other.plain_ ? PANGO_LAYOUT(g_object_ref(other.plain_)) : nullptr),
      wrapWidth_(other.wrapWidth_),
      aligned_(other.aligned_) {}

ShapedText& ShapedText::operator=(const ShapedText& other) {
  if (this != &other) {
    ShapedText copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ShapedText::ShapedText(ShapedText&& other) noexcept
    : layout_(std::exchange(other.layout_, nullptr)),
      plain_(std::exchange(other.plain_, nullptr)),
      wrapWidth_(other.wrapWidth_),
      aligned_(other.aligned_) {}

ShapedText& ShapedText::operator=(ShapedText&& other) noexcept {
  std::swap(layout_, other.layout_);
  std::swap(plain_, other.plain_);
  std::swap(wrapWidth_, other.wrapWidth_);
  std::swap(aligned_, other.aligned_);
  return *this;
}

ShapedText::~ShapedText() {
  release();
}

void ShapedText::release() {
  if (layout_) g_object_unref(layout_);
  if (plain_) g_object_unref(plain_);
  layout_ = plain_ = nullptr;
}

Size ShapedText::size() const {
  if (!layout_) return {};
  PangoRectangle logical;
  pango_layout_get_extents(layout_, nullptr, &logical);
  return {units(logical.width), units(logical.height)};
}

double ShapedText::baseline() const {
  return layout_ ? units(pango_layout_get_baseline(layout_)) : 0;
}

int ShapedText::lineCount() const {
  return layout_ ? pango_layout_get_line_count(layout_) : 0;
}

void ShapedText::draw(cairo_t* cr, Point at, Color color, const std::optional<TextShadow>& shadow,
                      double alpha) const {
  if (!layout_ || alpha <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  // Colour emoji ignore the source's alpha: text that may hold them fades as a group.
  const bool group = alpha < 1 && hasNonAscii(layout_);
  if (group) {
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout_, &ink, nullptr);
    const double sx = shadow ? std::abs(shadow->dx) : 0, sy = shadow ? std::abs(shadow->dy) : 0;
    cairo_rectangle(cr, at.x + ink.x - 2 - sx, at.y + ink.y - 2 - sy, ink.width + 4 + 2 * sx,
                    ink.height + 4 + 2 * sy);
    cairo_clip(cr);
    cairo_push_group(cr);
  }
  const double a = group ? 1 : alpha;
  if (shadow && shadow->color.a > 0) {
    setSource(cr, shadow->color, a);
    cairo_move_to(cr, at.x + shadow->dx, at.y + shadow->dy);
    pango_cairo_show_layout(cr, plain_ ? plain_ : layout_);
  }
  setSource(cr, color, a);
  cairo_move_to(cr, at.x, at.y);
  pango_cairo_show_layout(cr, layout_);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
}

double ShapedText::caretX(int index) const {
  if (!layout_) return 0;
  const int length = static_cast<int>(std::string_view(pango_layout_get_text(layout_)).size());
  PangoRectangle pos;
  pango_layout_index_to_pos(layout_, std::clamp(index, 0, length), &pos);
  return units(pos.x);
}

int ShapedText::indexAt(double x) const {
  if (!layout_) return 0;
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout_, pangoUnits(x), 0, &index, &trailing);
  const char* text = pango_layout_get_text(layout_);
  const char* p = text + index;
  for (; trailing > 0 && *p; --trailing)
    p = g_utf8_next_char(p);
  return static_cast<int>(p - text);
}

// ---- TextShaper ----

struct TextShaper::Cache {
  std::unordered_map<std::string, ShapedText> shaped;
  std::string key;  // scratch
};

TextShaper::TextShaper(gfx::TextEngine& engine) : cache_(std::make_unique<Cache>()) {
  // The engine's context carries its font map (with the embedded Fredoka) and font options.
  gfx::TextLayout probe = engine.layout("x", gfx::Font{});
  context_ = PANGO_CONTEXT(g_object_ref(pango_layout_get_context(probe.native())));
  const PangoFontDescription* desc = pango_layout_get_font_description(probe.native());
  const char* family = desc ? pango_font_description_get_family(desc) : nullptr;
  fredoka_ = family ? family : "sans-serif";
}

TextShaper::~TextShaper() {
  cache_.reset();
  if (context_) g_object_unref(context_);
}

std::size_t TextShaper::cachedLayouts() const {
  return cache_->shaped.size();
}

ShapedText TextShaper::shape(std::string_view text, const ResolvedText& style, double wrapWidth,
                             std::optional<double> alignWidth) {
  const TextRun run{std::string(text), {}, {}, {}};
  return shape(std::span(&run, 1), style, wrapWidth, alignWidth);
}

ShapedText TextShaper::shape(std::span<const TextRun> runs, const ResolvedText& style,
                             double wrapWidth, std::optional<double> alignWidth) {
  const bool wraps = style.wrap != TextWrap::None && std::isfinite(wrapWidth);
  const bool aligned = alignWidth && style.wrap != TextWrap::None;
  const double width = aligned ? *alignWidth : (wraps ? wrapWidth : -1);

  std::string& key = cache_->key;
  key.clear();
  key += std::to_string(static_cast<int>(style.face)) + '/' + std::to_string(style.weight) + '/' +
         std::to_string(style.size) + '/' + std::to_string(style.lineHeight) + '/' +
         std::to_string(style.letterSpacing) + '/' + std::to_string(int(style.upperCase)) +
         std::to_string(int(style.underline)) + std::to_string(static_cast<int>(style.wrap)) + '/' +
         std::to_string(aligned ? static_cast<int>(style.align) : 0) + '/' + std::to_string(width) +
         '\x1f';
  for (const TextRun& run : runs) {
    key += std::to_string(run.weight.value_or(0)) + '/' +
           (run.color ? run.color->toHex() + std::to_string(run.color->a) : std::string()) + '/' +
           std::to_string(run.underline ? int(*run.underline) + 1 : 0) + '\x1e';
    key += run.text;
    key += '\x1d';
  }
  if (auto it = cache_->shaped.find(key); it != cache_->shaped.end()) return it->second;

  std::string text;
  PangoAttrList* attrs = pango_attr_list_new();       // with the runs' colours
  PangoAttrList* plainAttrs = pango_attr_list_new();  // without: for the shadow
  bool coloured = false;
  for (const TextRun& run : runs) {
    const std::size_t from = text.size();
    appendValid(text, run.text);
    const std::size_t to = text.size();
    for (PangoAttrList* list : {attrs, plainAttrs}) {
      if (run.weight)
        insert(list, pango_attr_weight_new(static_cast<PangoWeight>(*run.weight)), from, to);
      if (run.underline)
        insert(list,
               pango_attr_underline_new(*run.underline ? PANGO_UNDERLINE_SINGLE
                                                       : PANGO_UNDERLINE_NONE),
               from, to);
    }
    if (run.color) {
      coloured = true;
      const Color c = *run.color;
      insert(attrs, pango_attr_foreground_new(channel16(c.r), channel16(c.g), channel16(c.b)), from,
             to);
      insert(
          attrs,
          pango_attr_foreground_alpha_new(static_cast<guint16>(std::clamp(c.a, 0.0, 1.0) * 65535)),
          from, to);
    }
  }

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(
      desc, style.face == FontFace::Monospace ? "monospace" : fredoka_.c_str());
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(style.weight));
  pango_font_description_set_absolute_size(desc, std::max(style.size, 0.0) * PANGO_SCALE);

  auto make = [&](PangoAttrList* runAttrs) {
    PangoLayout* layout = pango_layout_new(context_);
    pango_layout_set_font_description(layout, desc);
    PangoAttrList* list = pango_attr_list_new();
    if (style.letterSpacing != 0)
      pango_attr_list_insert(list, pango_attr_letter_spacing_new(pangoUnits(style.letterSpacing)));
    if (style.upperCase)
      pango_attr_list_insert(list, pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE));
    if (style.lineHeight > 0)
      pango_attr_list_insert(
          list, pango_attr_line_height_new_absolute(pangoUnits(style.lineHeight * style.size)));
    if (style.underline)
      pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_attr_list_splice(list, runAttrs, 0, 0);
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (width >= 0) {
      pango_layout_set_width(layout, pangoUnits(std::max(width, 0.0)));
      pango_layout_set_wrap(
          layout, style.wrap == TextWrap::Anywhere ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    }
    if (aligned)
      pango_layout_set_alignment(layout, style.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                         : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
    return layout;
  };
  PangoLayout* layout = make(attrs);
  PangoLayout* plain = coloured && style.shadow ? make(plainAttrs) : nullptr;
  pango_font_description_free(desc);
  pango_attr_list_unref(attrs);
  pango_attr_list_unref(plainAttrs);

  ShapedText shaped(layout, plain, wraps ? wrapWidth : 0, aligned);
  if (cache_->shaped.size() >= kCacheSize) cache_->shaped.clear();
  cache_->shaped.emplace(key, shaped);
  return shaped;
}

}  // namespace pellora::ui
