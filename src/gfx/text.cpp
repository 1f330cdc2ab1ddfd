/*
 * Shapes text with Pango and draws it on Cairo canvases, caching at two levels. TextEngine builds
 * a key from font, style and text, finds or makes the layout in Fonts::cache, anchors it and asks
 * InkCache for a finished picture; when InkCache declines, paintLayout draws the layout directly.
 * Both caches are emptied when full, so a reference to a cached layout holds only until a later
 * miss. Fonts::key is shared scratch: the draw calls read it right after the lookup that filled
 * it. TextEngine::layout bypasses both caches.
 */
#include "gfx/text.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/cairo_handles.h"
#include "gfx/embedded_fonts.h"
#include "gfx/gobject_handle.h"

namespace pellora::gfx {
namespace {

// Pango measures in integers, PANGO_SCALE (1024) to the pixel: 1536 becomes 1.5.
double units(int pangoUnits) {
  return pangoUnits / double(PANGO_SCALE);
}

// The way back, rounded to the nearest unit: 1.5 becomes 1536.
int pangoUnits(double v) {
  return static_cast<int>(std::lround(v * PANGO_SCALE));
}

// Pango warns on stderr about malformed UTF-8; text from outside is mended first.
void appendValid(std::string& out, std::string_view text) {
  const char* end = nullptr;
  // With an explicit length, GLib also counts an embedded NUL byte as invalid, so such text is
  // mended as well.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end)) {
    out.append(text);
    return;
  }
  gchar* mended = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  out.append(mended);
  g_free(mended);
}

// The character after the one `p` points at, in valid UTF-8.
const char* nextCharacter(const char* p) {
  // Continuation bytes have the form 10xxxxxx and are skipped: from the first byte of a two-byte
  // character this moves by two. The terminating NUL ends the loop, so `p` must not already be on
  // it.
  do {
    ++p;
  } while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80);
  return p;
}

// `alpha` is multiplied into the colour's own alpha, so 0.5 on a colour at 0.5 paints at 0.25.
void setRgba(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a * alpha);
}

// A cheap test for text that may hold emoji. It errs on the wide side: an accented letter also
// counts and merely costs a group.
bool hasNonAscii(PangoLayout* layout) {
  const char* text = pango_layout_get_text(layout);
  for (const char* p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  return false;
}

// Limits the attribute to the bytes from `from` up to but not including `to`, counted in the
// layout's UTF-8 text. The list takes ownership of the attribute.
void insert(PangoAttrList* list, PangoAttribute* attr, std::size_t from, std::size_t to) {
  attr->start_index = static_cast<guint>(from);
  attr->end_index = static_cast<guint>(to);
  pango_attr_list_insert(list, attr);
}

// Draws a layout with its top left at `at`: the outline, then the shadow (from `plain`, the
// layout without its pieces' colours, when it has them), then the fill. Colour emoji and
// pieces in their own colours ignore the source's alpha, so under a global alpha text that
// may hold them is drawn through a group limited to its ink and its shadow's.
void paintLayout(cairo_t* cr, double alpha, PangoLayout* layout, PangoLayout* plain, Point at,
                 const TextPaint& paint) {
  if (alpha <= 0) return;
  // A plain twin is made only when some run has its own colour, so its presence doubles as that
  // flag.
  const bool coloured = plain != nullptr;
  cairo_save(cr);
  // cairo_save does not cover the current path, so a path left by the caller would be stroked with
  // the outline.
  cairo_new_path(cr);
  // The stroke is centred on the glyph edges. Drawing it first lets an opaque fill cover the inner
  // half, leaving about outlineWidth / 2 showing outside.
  if (paint.outlineWidth > 0 && paint.outline.a > 0) {
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_layout_path(cr, layout);
    setRgba(cr, paint.outline, alpha);
    cairo_set_line_width(cr, paint.outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A dash set earlier on the context would break up the outline; the restore below brings it
    // back.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
  }
  // A transparent fill still needs this pass when runs have colours of their own or a shadow is
  // wanted.
  if (paint.fill.a > 0 || coloured || paint.shadow) {
    const bool group = alpha < 1 && (coloured || hasNonAscii(layout));
    if (group) {
      PangoRectangle ink;
      pango_layout_get_pixel_extents(layout, &ink, nullptr);
      const double sx = paint.shadow ? std::abs(paint.shadow->dx) : 0;
      const double sy = paint.shadow ? std::abs(paint.shadow->dy) : 0;
      // Ink box plus 2 on each side, widened both ways by the shadow's offset: ink 100 wide with
      // dx = 3 gives 100 + 4 + 6 = 110. The clip bounds the size of the group's temporary surface.
      cairo_rectangle(cr, at.x + ink.x - 2 - sx, at.y + ink.y - 2 - sy, ink.width + 4 + 2 * sx,
                      ink.height + 4 + 2 * sy);
      cairo_clip(cr);
      cairo_push_group(cr);
    }
    // Inside a group everything is painted at full strength and the global alpha is applied once
    // at the end; applying it here too would count it twice.
    const double a = group ? 1 : alpha;
    if (paint.shadow && paint.shadow->color.a > 0) {
      setRgba(cr, paint.shadow->color, a);
      cairo_move_to(cr, at.x + paint.shadow->dx, at.y + paint.shadow->dy);
      // The runs' foreground attributes would override the shadow's colour, so coloured text casts
      // it from the plain twin.
      pango_cairo_show_layout(cr, coloured ? plain : layout);
    }
    setRgba(cr, paint.fill, a);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout);
    if (group) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
  // Restoring does not clear the path either, so the caller starts from an empty one.
  cairo_new_path(cr);
}

// Lines drawn at full opacity under a plain scale are kept as pictures at the surface's
// resolution: outlining glyphs costs far more than copying their pixels, and the map draws the
// same numbers frame after frame. Past kCachedLayouts pictures the cache starts over.
class InkCache {
 public:
  // Draws and returns true when the line can come from (or go into) the cache.
  bool draw(Canvas& canvas, PangoLayout* layout, PangoLayout* plain, std::string_view layoutKey,
            Point topLeft, const TextPaint& paint) {
    cairo_matrix_t m;
    cairo_get_matrix(canvas.native(), &m);
    // Only an upright, unmirrored scale of up to 8 at full alpha is cached. Rotation and skew
    // would need resampling, and larger scales would make large pictures. On false the caller
    // draws the layout itself.
    if (canvas.globalAlpha() < 1 || m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0 || m.xx > 8 ||
        m.yy > 8)
      return false;
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    // Half the outline's width falls outside the ink; 2 more leave room for antialiased edges.
    const double margin = paint.outlineWidth / 2 + 2;
    Rect box{units(ink.x) - margin, units(ink.y) - margin, units(ink.width) + 2 * margin,
             units(ink.height) + 2 * margin};
    if (paint.shadow) {
      const double dx = paint.shadow->dx, dy = paint.shadow->dy;
      // The box grows toward the shadow only: dx = -3 moves the left edge 3 to the left and adds 3
      // to the width, while dx = 3 adds only to the width.
      box = {box.x + std::min(dx, 0.0), box.y + std::min(dy, 0.0), box.width + std::abs(dx),
             box.height + std::abs(dy)};
    }

    // layoutKey stands for the text, font and run colours. What else changes the pixels is added
    // here: paint, outline, shadow and scale. The position is left out, so one picture serves a
    // line wherever it is drawn. A new TextPaint field that affects drawing must be added too.
    key_.assign(layoutKey);
    for (double v : {double(paint.fill.r), double(paint.fill.g), double(paint.fill.b), paint.fill.a,
                     double(paint.outline.r), double(paint.outline.g), double(paint.outline.b),
                     paint.outline.a, paint.outlineWidth, m.xx, m.yy})
      key_.append(std::to_string(v)).push_back(',');
    if (paint.shadow)
      key_.append(paint.shadow->color.toHex())
          .append(std::to_string(paint.shadow->color.a))
          .append(std::to_string(paint.shadow->dx))
          .append(std::to_string(paint.shadow->dy));
    auto it = pictures_.find(key_);
    if (it == pictures_.end()) {
      // Only this cache is emptied; the layouts have their own limit in remember.
      if (pictures_.size() >= TextEngine::kCachedLayouts) pictures_.clear();
      // Rounded up so that a partly covered last pixel column or row is kept.
      const int width = int(std::ceil(box.width * m.xx)),
                height = int(std::ceil(box.height * m.yy));
      SurfaceHandle surface(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
      cairo_t* cr = cairo_create(surface.get());
      cairo_scale(cr, m.xx, m.yy);
      // Shifted by the box's corner, so ink, outline and shadow that start left of or above the
      // layout's origin still land inside the picture.
      paintLayout(cr, 1, layout, plain, {-box.x, -box.y}, paint);
      cairo_destroy(cr);
      it = pictures_.emplace(key_, std::move(surface)).first;
    }
    // Placed on whole device pixels, so the copy is exact.
    cairo_surface_t* picture = it->second.get();
    // User position to device pixels, then rounded: scale 2, topLeft.x 10.3, box.x -3 and no
    // translation give 14.6, so 15.
    const double x = std::round(m.xx * (topLeft.x + box.x) + m.x0);
    const double y = std::round(m.yy * (topLeft.y + box.y) + m.y0);
    cairo_t* cr = canvas.native();
    cairo_save(cr);
    // The picture is already at device resolution; the canvas' scale would apply a second time.
    // The canvas' clip still holds.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(picture),
                    cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, x, y);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
  }

 private:
  std::unordered_map<std::string, SurfaceHandle> pictures_;
  // Kept between calls so that its storage is reused when the next key is built.
  std::string key_;
};

// Converts Pango's extents to pixels relative to the layout's top left. The baseline is that of
// the first line; a null layout gives default metrics.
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
  // With width 80, Center at x = 100 starts at 60 and Right at 20. For Alphabetic, a baseline of
  // 12 at y = 50 puts the top at 38, so on several lines it is the first that sits on `at`.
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

PangoAlignment pangoAlignment(TextAlign align) {
  return align == TextAlign::Center  ? PANGO_ALIGN_CENTER
         : align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                     : PANGO_ALIGN_LEFT;
}

// The returned strings must live as long as the program: newLayout passes them to Pango's "static"
// setter, which keeps the pointer instead of copying.
const char* familyName(FontFamily family) {
  switch (family) {
    case FontFamily::Fredoka:
      return EmbeddedFonts::kFamily;
    case FontFamily::SansSerif:
      break;
    case FontFamily::Monospace:
      return "monospace";
  }
  return "sans-serif";
}

}  // namespace

// ---- TextLayout ----

PangoLayout* TextLayout::reference(PangoLayout* layout) {
  return gobjectReference(layout);
}

void TextLayout::release(PangoLayout* layout) {
  gobjectRelease(layout);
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

// `index` is a byte offset into the layout's text, clamped to 0..length, so the end of the text is
// a valid caret position. The result is in pixels from the layout's left edge.
double TextLayout::caretX(int index) const {
  if (!native()) return 0;
  const int length = static_cast<int>(std::string_view(pango_layout_get_text(native())).size());
  PangoRectangle pos;
  pango_layout_index_to_pos(native(), std::clamp(index, 0, length), &pos);
  return units(pos.x);
}

// The inverse of caretX, on the first line only since y is 0. In the trailing half of a cluster
// Pango reports its start plus the number of characters to step over, so the caret goes after it:
// in "aé" the right half of "é" gives index 1, trailing 1 and a result of 3.
int TextLayout::indexAt(double x) const {
  if (!native()) return 0;
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(native(), pangoUnits(x), 0, &index, &trailing);
  const char* text = pango_layout_get_text(native());
  const char* p = text + index;
  for (; trailing > 0 && *p; --trailing)
    p = nextCharacter(p);
  return static_cast<int>(p - text);
}

// Draws straight from the layout without the ink cache; an empty handle draws nothing.
void TextLayout::draw(Canvas& canvas, Point topLeft, const TextPaint& paint) const {
  if (native())
    paintLayout(canvas.native(), canvas.globalAlpha(), native(), plain_.get(), topLeft, paint);
}

// ---- TextEngine ----

struct TextEngine::Fonts {
  std::unique_ptr<EmbeddedFonts> embedded;
  GObjectHandle<PangoFontMap> map;
  GObjectHandle<PangoContext> context;
  // Rehashing leaves references to entries valid; clear() in remember does not.
  std::unordered_map<std::string, TextLayout> cache;
  std::string key;  // scratch, reused to build cache keys
  InkCache ink;

  // A layout of `text` (valid UTF-8) in the font: its family, weight and size, then its
  // spacing and capitals, the paragraph's line height and underline, and last `pieces`.
  PangoLayout* newLayout(const std::string& text, const Font& font, double lineHeight = 0,
                         bool underline = false, PangoAttrList* pieces = nullptr) const {
    // The caller owns the one reference to the returned layout.
    PangoLayout* layout = pango_layout_new(context.get());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, familyName(font.family));
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight));
    // An absolute size is in pixels, not points, so no screen resolution enters into it. Negative
    // sizes become 0.
    pango_font_description_set_absolute_size(desc, std::max(font.size, 0.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);

    // Attributes added without a range cover the whole text.
    PangoAttrList* attrs = pango_attr_list_new();
    if (const double spacing = font.spacing.pixels(font.size); spacing != 0)
      pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(pangoUnits(spacing)));
    if (font.upperCase)
      pango_attr_list_insert(attrs, pango_attr_text_transform_new(PANGO_TEXT_TRANSFORM_UPPERCASE));
    if (lineHeight > 0)
      pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(pangoUnits(lineHeight)));
    if (underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    // Merged last, so a run's own underline wins over the paragraph's on its bytes. Pango copies
    // the attributes, and the caller still owns `pieces`.
    if (pieces) pango_attr_list_splice(attrs, pieces, 0, 0);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
  }

  // A paragraph of runs; with a plain twin (no run colours) when some run has its colour.
  TextLayout newParagraph(std::span<const TextRun> runs, const ParagraphStyle& style) const {
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();       // with the runs' colours
    PangoAttrList* plainAttrs = pango_attr_list_new();  // without: for a shadow
    bool coloured = false;
    for (const TextRun& run : runs) {
      // Offsets are taken after mending, which can change the length: one invalid byte becomes the
      // three bytes of U+FFFD.
      const std::size_t from = text.size();
      appendValid(text, run.text);
      const std::size_t to = text.size();
      // Weight and underline go into both lists. A different weight has different widths, and the
      // shadow's twin would no longer line up with the text.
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
        // Multiplying by 257 spreads 8 bits over Pango's 16 exactly: 255 * 257 = 65535.
        insert(attrs, pango_attr_foreground_new(c.r * 257, c.g * 257, c.b * 257), from, to);
        insert(attrs,
               pango_attr_foreground_alpha_new(
                   static_cast<guint16>(std::lround(std::clamp(c.a, 0.0, 1.0) * 65535))),
               from, to);
      }
    }
    // Both layouts come from the same text and style and differ only in their attribute list.
    auto make = [&](PangoAttrList* pieces) {
      PangoLayout* layout = newLayout(text, style.font, style.lineHeight, style.underline, pieces);
      // A negative width means no wrapping. Zero does wrap, at the narrowest width Pango can
      // manage.
      if (style.width >= 0) {
        pango_layout_set_width(layout, pangoUnits(style.width));
        pango_layout_set_wrap(layout, style.breakAnywhere ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
      }
      pango_layout_set_alignment(layout, pangoAlignment(style.align));
      return layout;
    };
    // TextLayout takes over both references. Without run colours the twin stays null, which
    // paintLayout reads as "not coloured".
    TextLayout shaped(make(attrs), coloured ? make(plainAttrs) : nullptr);
    pango_attr_list_unref(attrs);
    pango_attr_list_unref(plainAttrs);
    return shaped;
  }

  // Covers each Font property newLayout reads; one added there must be added here, or fonts that
  // differ in it would share layouts. The '/' marks keep neighbouring numbers apart.
  void appendFontKey(const Font& font) {
    key.append(std::to_string(font.size)).push_back('/');
    key.append(std::to_string(static_cast<int>(font.weight))).push_back('/');
    key.append(std::to_string(font.spacing.pixels(font.size))).push_back('/');
    key.push_back(font.upperCase ? 'U' : 'u');
    key.push_back(static_cast<char>('0' + static_cast<int>(font.family)));
    key.push_back('\x1f');
  }

  // Stores the layout under the current `key`, so nothing may rebuild the key between the failed
  // lookup and this call. A full cache is emptied whole, which ends every reference handed out
  // before.
  const TextLayout& remember(TextLayout layout) {
    if (cache.size() >= kCachedLayouts) cache.clear();
    return cache.emplace(key, std::move(layout)).first->second;
  }
};

std::unique_ptr<TextEngine> TextEngine::create(const AssetStore& store) {
  auto fonts = std::make_unique<Fonts>();
  fonts->embedded = EmbeddedFonts::load(store);
  fonts->map =
      GObjectHandle<PangoFontMap>(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
  // Falls back to Cairo's default font map when there is no FreeType one.
  if (!fonts->map.get()) fonts->map = GObjectHandle<PangoFontMap>(pango_cairo_font_map_new());
  // Only a fontconfig-based map accepts the embedded fonts' configuration.
  if (PANGO_IS_FC_FONT_MAP(fonts->map.get()))
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fonts->map.get()), fonts->embedded->config());
  fonts->context = GObjectHandle<PangoContext>(pango_font_map_create_context(fonts->map.get()));

  // Unhinted, unrounded metrics: a line has the same shape at every scale, so one layout
  // serves every device pixel ratio and transform.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(fonts->context.get(), options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(fonts->context.get(), FALSE);
  return std::unique_ptr<TextEngine>(new TextEngine(std::move(fonts)));
}

TextEngine::TextEngine(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}
// Defined here because unique_ptr needs the complete Fonts type to delete it.
TextEngine::~TextEngine() = default;

bool TextEngine::hasFredoka(FontWeight weight) const {
  return fonts_->embedded->has(static_cast<int>(weight));
}

// Counts single lines and paragraphs alike, but not the ink cache's pictures.
std::size_t TextEngine::cachedLayouts() const {
  return fonts_->cache.size();
}

// The reference lasts until a later miss empties the cache. The key holds the text as given, so
// validation and mending are paid for only on a miss.
const TextLayout& TextEngine::cachedLayout(std::string_view text, const Font& font) {
  Fonts& f = *fonts_;
  f.key.clear();
  f.key.push_back('T');
  f.appendFontKey(font);
  f.key.append(text);
  if (auto it = f.cache.find(f.key); it != f.cache.end()) return it->second;
  std::string valid;
  appendValid(valid, text);
  return f.remember(TextLayout(f.newLayout(valid, font)));
}

// Turns spans into runs with just text and colour, so they share the paragraph cache with shape.
const TextLayout& TextEngine::spansLayout(std::span<const TextSpan> spans, const Font& font) {
  std::vector<TextRun> runs;
  runs.reserve(spans.size());
  for (const TextSpan& s : spans)
    runs.push_back(TextRun{std::string(s.text), {}, s.color, {}});
  ParagraphStyle style;
  style.font = font;
  return cachedParagraph(runs, style);
}

// Returns by value, so unlike the cached reference the result outlasts an emptied cache.
TextLayout TextEngine::shape(std::span<const TextRun> runs, const ParagraphStyle& style) {
  return cachedParagraph(runs, style);
}

const TextLayout& TextEngine::cachedParagraph(std::span<const TextRun> runs,
                                              const ParagraphStyle& style) {
  Fonts& f = *fonts_;
  f.key.clear();
  // Paragraph keys start with 'R' and single lines with 'T', so the two kinds can share one map.
  f.key.push_back('R');
  f.appendFontKey(style.font);
  f.key.append(std::to_string(style.lineHeight)).push_back('/');
  f.key.append(std::to_string(style.width)).push_back('/');
  f.key.push_back(style.underline ? 'U' : 'u');
  f.key.push_back(style.breakAnywhere ? 'A' : 'W');
  f.key.push_back(static_cast<char>('0' + static_cast<int>(style.align)));
  f.key.push_back('\x1f');
  for (const TextRun& run : runs) {
    // An absent weight is written as 0, no colour as nothing between the slashes.
    f.key.append(std::to_string(run.weight.value_or(0))).push_back('/');
    if (run.color) f.key.append(run.color->toHex()).append(std::to_string(run.color->a));
    f.key.push_back('/');
    // Three states: '-' follows the paragraph, 'U' switches the underline on and 'u' switches it
    // off.
    f.key.push_back(!run.underline ? '-' : *run.underline ? 'U' : 'u');
    f.key.push_back('\x1e');
    f.key.append(run.text).push_back('\x1d');
  }
  if (auto it = f.cache.find(f.key); it != f.cache.end()) return it->second;
  return f.remember(f.newParagraph(runs, style));
}

void TextEngine::draw(Canvas& canvas, std::string_view text, Point at, const TextStyle& style) {
  if (text.empty()) return;
  const TextLayout& layout = cachedLayout(text, style.font);
  const Point topLeft = anchorTopLeft(layout.metrics(), at, style.align, style.baseline);
  // fonts_->key still holds the key cachedLayout just built, so no other lookup may come between
  // the two calls.
  if (!fonts_->ink.draw(canvas, layout.native(), layout.plain_.get(), fonts_->key, topLeft,
                        style.paint))
    layout.draw(canvas, topLeft, style.paint);
}

void TextEngine::drawSpans(Canvas& canvas, std::span<const TextSpan> spans, Point at,
                           const TextStyle& style) {
  if (spans.empty()) return;
  const TextLayout& layout = spansLayout(spans, style.font);
  const Point topLeft = anchorTopLeft(layout.metrics(), at, style.align, style.baseline);
  // As in draw, the key is the one the lookup in spansLayout left behind.
  if (!fonts_->ink.draw(canvas, layout.native(), layout.plain_.get(), fonts_->key, topLeft,
                        style.paint))
    layout.draw(canvas, topLeft, style.paint);
}

// Shares its layout with draw, so measuring a line and then drawing it shapes it once.
TextMetrics TextEngine::measure(std::string_view text, const Font& font) {
  if (text.empty()) return {};
  return cachedLayout(text, font).metrics();
}

// Makes a fresh layout for the caller on each call. A maxWidth of 0 or less means no wrapping.
TextLayout TextEngine::layout(std::string_view text, const Font& font, double maxWidth,
                              TextAlign align, double lineHeight) {
  std::string valid;
  appendValid(valid, text);
  PangoLayout* layout = fonts_->newLayout(valid, font);
  if (maxWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, pangoAlignment(align));
  // Here lineHeight is a factor, 1.5 for one and a half lines, not pixels as in ParagraphStyle.
  if (lineHeight > 0) pango_layout_set_line_spacing(layout, static_cast<float>(lineHeight));
  return TextLayout(layout);
}

}  // namespace pellora::gfx
