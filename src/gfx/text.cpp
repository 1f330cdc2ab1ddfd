#include "gfx/text.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "gfx/embedded_fonts.h"

namespace pellora::gfx {
namespace {

// Layouts kept for draw and measure; past this many the cache starts over.
constexpr std::size_t kLayoutCacheSize = 512;

double units(int pangoUnits) {
  return pangoUnits / double(PANGO_SCALE);
}

// Pango warns on stderr about malformed UTF-8; text from outside is mended first.
std::string validText(std::string_view text) {
  const char* end = nullptr;
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end))
    return std::string(text);
  gchar* mended = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(mended);
  g_free(mended);
  return out;
}

void setRgba(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * alpha);
}

bool hasNonAscii(PangoLayout* layout) {
  const char* text = pango_layout_get_text(layout);
  for (const char* p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

// Draws a layout with its top left at `at`: the outline first, then the fill. Colour emoji
// ignore the source's alpha, so a fill under a global alpha that may hold them goes through
// a group limited to the ink.
void paintLayout(cairo_t* cr, double alpha, PangoLayout* layout, Point at, const TextPaint& paint,
                 bool spanColours) {
  if (alpha <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  if (paint.outlineWidth > 0 && paint.outline.a > 0) {
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_layout_path(cr, layout);
    setRgba(cr, paint.outline, alpha);
    cairo_set_line_width(cr, paint.outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
  }
  if (paint.fill.a > 0 || spanColours) {
    const bool group = alpha < 1 && (spanColours || hasNonAscii(layout));
    if (group) {
      PangoRectangle ink;
      pango_layout_get_pixel_extents(layout, &ink, nullptr);
      cairo_rectangle(cr, at.x + ink.x - 2, at.y + ink.y - 2, ink.width + 4, ink.height + 4);
      cairo_clip(cr);
      cairo_push_group(cr);
    }
    setRgba(cr, paint.fill, group ? 1 : alpha);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
  cairo_new_path(cr);
}

void paintLayout(Canvas& canvas, PangoLayout* layout, Point at, const TextPaint& paint,
                 bool spanColours) {
  paintLayout(canvas.native(), canvas.globalAlpha(), layout, at, paint, spanColours);
}

// Lines drawn at full opacity under a plain scale are kept as pictures at the surface's
// resolution: outlining glyphs costs far more than copying their pixels, and the map draws the
// same numbers frame after frame.
class InkCache {
 public:
  ~InkCache() { clear(); }

  // Draws and returns true when the line can come from (or go into) the cache.
  bool draw(Canvas& canvas, PangoLayout* layout, std::string_view layoutKey, Point topLeft,
            const TextPaint& paint, bool spanColours) {
    cairo_matrix_t m;
    cairo_get_matrix(canvas.native(), &m);
    if (canvas.globalAlpha() < 1 || m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0 || m.xx > 8 ||
        m.yy > 8)
      return false;
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double margin = paint.outlineWidth / 2 + 2;
    const Rect box{units(ink.x) - margin, units(ink.y) - margin, units(ink.width) + 2 * margin,
                   units(ink.height) + 2 * margin};

    key_.assign(layoutKey);
    for (double v : {double(paint.fill.r), double(paint.fill.g), double(paint.fill.b), paint.fill.a,
                     double(paint.outline.r), double(paint.outline.g), double(paint.outline.b),
                     paint.outline.a, paint.outlineWidth, m.xx, m.yy})
      key_.append(std::to_string(v)).push_back(',');
    auto it = pictures_.find(key_);
    if (it == pictures_.end()) {
      if (pictures_.size() >= kLayoutCacheSize) clear();
      const int width = int(std::ceil(box.width * m.xx)),
                height = int(std::ceil(box.height * m.yy));
      cairo_surface_t* surface =
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, m.xx, m.yy);
      paintLayout(cr, 1, layout, {-box.x, -box.y}, paint, spanColours);
      cairo_destroy(cr);
      it = pictures_.emplace(key_, surface).first;
    }
    // Placed on whole device pixels, so the copy is exact.
    const double x = std::round(m.xx * (topLeft.x + box.x) + m.x0);
    const double y = std::round(m.yy * (topLeft.y + box.y) + m.y0);
    cairo_t* cr = canvas.native();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(it->second),
                    cairo_image_surface_get_height(it->second));
    cairo_set_source_surface(cr, it->second, x, y);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
  }

 private:
  void clear() {
    for (auto& [k, surface] : pictures_)
      cairo_surface_destroy(surface);
    pictures_.clear();
  }

  std::unordered_map<std::string, cairo_surface_t*> pictures_;
  std::string key_;
};

TextMetrics metricsOf(PangoLayout* layout) {
  if (!layout) return {};
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  return TextMetrics{units(logical.width), units(logical.height),
                     units(pango_layout_get_baseline(layout)),
                     Rect{units(ink.x), units(ink.y), units(ink.width), units(ink.height)}};
}

// The top left of a layout drawn at `at` with an alignment and a baseline.
Point anchorTopLeft(const TextMetrics& m, Point at, TextAlign align, TextBaseline baseline) {
  double x = at.x, y = at.y;
  if (align == TextAlign::Center) x -= m.width / 2;
  if (align == TextAlign::Right) x -= m.width;
  switch (baseline) {
    case TextBaseline::Top:
      break;
    case TextBaseline::Middle:
      y -= m.height / 2;
      break;
    case TextBaseline::Alphabetic:
      y -= m.baseline;
      break;
    case TextBaseline::Bottom:
      y -= m.height;
      break;
  }
  return {x, y};
}

}  // namespace

// ---- TextLayout ----

PangoLayout* TextLayout::reference(PangoLayout* layout) {
  return PANGO_LAYOUT(g_object_ref(layout));
}

void TextLayout::release(PangoLayout* layout) {
  g_object_unref(layout);
}

TextMetrics TextLayout::metrics() const {
  return metricsOf(native());
}

Size TextLayout::size() const {
  const TextMetrics m = metrics();
  return {m.width, m.height};
}

int TextLayout::lineCount() const {
  return native() ? pango_layout_get_line_count(native()) : 0;
}

void TextLayout::draw(Canvas& canvas, Point topLeft, const TextPaint& paint) const {
  if (native()) paintLayout(canvas, native(), topLeft, paint, false);
}

// ---- TextEngine ----

struct TextEngine::Fonts {
  std::unique_ptr<EmbeddedFonts> embedded;
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  std::unordered_map<std::string, PangoLayout*> cache;
  std::string key;  // scratch, reused to build cache keys
  InkCache ink;

  ~Fonts() {
    for (auto& [k, layout] : cache)
      g_object_unref(layout);
    if (context) g_object_unref(context);
    if (map) g_object_unref(map);
  }

  void setFont(PangoLayout* layout, const Font& font) const {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(
        desc, font.family == FontFamily::Fredoka ? EmbeddedFonts::kFamily : "sans-serif");
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight));
    pango_font_description_set_absolute_size(desc, std::max(font.size, 0.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    if (const double spacing = font.spacing.pixels(font.size); spacing != 0)
      pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                        static_cast<int>(std::lround(spacing * PANGO_SCALE))));
    if (font.upperCase)
      pango_attr_list_insert(attrs, pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }

  PangoLayout* newLayout(std::string_view text, const Font& font) const {
    PangoLayout* layout = pango_layout_new(context);
    setFont(layout, font);
    const std::string valid = validText(text);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    return layout;
  }

  void appendFontKey(const Font& font) {
    key.append(std::to_string(font.size)).push_back('/');
    key.append(std::to_string(static_cast<int>(font.weight))).push_back('/');
    key.append(std::to_string(font.spacing.pixels(font.size))).push_back('/');
    key.push_back(font.upperCase ? 'U' : 'u');
    key.push_back(font.family == FontFamily::Fredoka ? 'F' : 'S');
    key.push_back('\x1f');
  }

  PangoLayout* remember(PangoLayout* layout) {
    if (cache.size() >= kLayoutCacheSize) {
      for (auto& [k, old] : cache)
        g_object_unref(old);
      cache.clear();
    }
    cache.emplace(key, layout);
    return layout;
  }
};

std::unique_ptr<TextEngine> TextEngine::create(const AssetStore& store) {
  auto fonts = std::make_unique<Fonts>();
  fonts->embedded = EmbeddedFonts::load(store);
  fonts->map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (!fonts->map) fonts->map = pango_cairo_font_map_new();
  if (PANGO_IS_FC_FONT_MAP(fonts->map))
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts->map), fonts->embedded->config());
  fonts->context = pango_font_map_create_context(fonts->map);

  // Unhinted, unrounded metrics: a line has the same shape at every scale, so one layout
  // serves every device pixel ratio and transform.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(fonts->context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(fonts->context, FALSE);
  return std::unique_ptr<TextEngine>(new TextEngine(std::move(fonts)));
}

TextEngine::TextEngine(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
TextEngine::~TextEngine() = default;

bool TextEngine::hasFredoka(FontWeight weight) const {
  return fonts_->embedded->has(static_cast<int>(weight));
}

PangoLayout* TextEngine::cachedLayout(std::string_view text, const Font& font) {
  Fonts& f = *fonts_;
  f.key.clear();
  f.appendFontKey(font);
  f.key.append(text);
  if (auto it = f.cache.find(f.key); it != f.cache.end()) return it->second;
  return f.remember(f.newLayout(text, font));
}

PangoLayout* TextEngine::spansLayout(std::span<const TextSpan> spans, const Font& font) {
  Fonts& f = *fonts_;
  f.key.clear();
  f.appendFontKey(font);
  std::string text;
  for (const TextSpan& s : spans) {
    f.key.append(s.color.toHex()).append(std::to_string(s.color.a)).push_back('\x1e');
    f.key.append(s.text).push_back('\x1e');
    text.append(validText(s.text));
  }
  if (auto it = f.cache.find(f.key); it != f.cache.end()) return it->second;

  PangoLayout* layout = f.newLayout(text, font);
  PangoAttrList* attrs = pango_attr_list_copy(pango_layout_get_attributes(layout));
  if (!attrs) attrs = pango_attr_list_new();
  guint start = 0;
  for (const TextSpan& s : spans) {
    const auto end = start + static_cast<guint>(validText(s.text).size());
    auto scale16 = [](double v) { return static_cast<guint16>(std::lround(v * 65535)); };
    PangoAttribute* colour =
        pango_attr_foreground_new(s.color.r * 257, s.color.g * 257, s.color.b * 257);
    PangoAttribute* alpha =
        pango_attr_foreground_alpha_new(scale16(std::clamp(s.color.a, 0.0, 1.0)));
    for (PangoAttribute* a : {colour, alpha}) {
      a->start_index = start;
      a->end_index = end;
      pango_attr_list_insert(attrs, a);
    }
    start = end;
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return f.remember(layout);
}

void TextEngine::draw(Canvas& canvas, std::string_view text, Point at, const TextStyle& style) {
  if (text.empty()) return;
  PangoLayout* layout = cachedLayout(text, style.font);
  const Point topLeft = anchorTopLeft(metricsOf(layout), at, style.align, style.baseline);
  if (!fonts_->ink.draw(canvas, layout, fonts_->key, topLeft, style.paint, false))
    paintLayout(canvas, layout, topLeft, style.paint, false);
}

void TextEngine::drawSpans(Canvas& canvas, std::span<const TextSpan> spans, Point at,
                           const TextStyle& style) {
  if (spans.empty()) return;
  PangoLayout* layout = spansLayout(spans, style.font);
  const Point topLeft = anchorTopLeft(metricsOf(layout), at, style.align, style.baseline);
  if (!fonts_->ink.draw(canvas, layout, fonts_->key, topLeft, style.paint, true))
    paintLayout(canvas, layout, topLeft, style.paint, true);
}

TextMetrics TextEngine::measure(std::string_view text, const Font& font) {
  if (text.empty()) return {};
  return metricsOf(cachedLayout(text, font));
}

TextLayout TextEngine::layout(std::string_view text, const Font& font, double maxWidth,
                              TextAlign align, double lineHeight) {
  PangoLayout* layout = fonts_->newLayout(text, font);
  if (maxWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                     : align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_LEFT);
  if (lineHeight > 0) pango_layout_set_line_spacing(layout, static_cast<float>(lineHeight));
  return TextLayout(layout);
}

}  // namespace pellora::gfx
