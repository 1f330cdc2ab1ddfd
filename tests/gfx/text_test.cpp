// Text drawn with the embedded Fredoka: the right font, anchors, outline, spacing, fallbacks.
#include "gfx/text.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "pixel_checks.h"

namespace {

using namespace pellora::gfx;
using pellora::gfx::testing::countPixels;
using pellora::gfx::testing::inkBox;
using pellora::gfx::testing::near;
using pellora::gfx::testing::visible;

constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kBlue = Color::rgb(0, 0, 255);

// The engine is made once for the whole suite and shared by its tests, so whatever it has cached
// carries over from one test to the next. No test may count on an empty cache, and one that needs
// other fonts makes its own engine.
class Text : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine = TextEngine::create(pellora::embeddedAssets()); }
  static void TearDownTestSuite() { engine.reset(); }
  static std::unique_ptr<TextEngine> engine;

  static TextStyle style(double size, TextAlign align = TextAlign::Left,
                         TextBaseline baseline = TextBaseline::Alphabetic) {
    return TextStyle{.font = {.size = size, .weight = FontWeight::Bold},
                     .paint = {.fill = kRed},
                     .align = align,
                     .baseline = baseline};
  }
};
std::unique_ptr<TextEngine> Text::engine;

TEST_F(Text, UsesTheEmbeddedFredokaRatherThanAFallback) {
  ASSERT_TRUE(engine->hasFredoka(FontWeight::SemiBold));
  ASSERT_TRUE(engine->hasFredoka(FontWeight::Bold));
  const char* line = "Hello Fredoka, level 12";
  const double fredoka = engine->measure(line, {.size = 30}).width;
  const double sans = engine->measure(line, {.size = 30, .family = FontFamily::SansSerif}).width;
  // Fredoka is markedly narrower than the system's sans-serif.
  EXPECT_LT(fredoka, 0.9 * sans);

  Canvas a = Canvas::image(420, 60), b = Canvas::image(420, 60);
  engine->draw(a, line, {5, 40}, {.font = {.size = 30}});
  engine->draw(b, line, {5, 40}, {.font = {.size = 30, .family = FontFamily::SansSerif}});
  // Measuring and drawing are checked separately: the ink must show the narrower font as well, not
  // just the reported width.
  const auto boxA = inkBox(a, visible), boxB = inkBox(b, visible);
  ASSERT_TRUE(boxA && boxB);
  EXPECT_LT(boxA->width, boxB->width - 20);
}

TEST_F(Text, BoldIsHeavierThanSemiBold) {
  auto inked = [](FontWeight weight) {
    Canvas c = Canvas::image(300, 60);
    engine->draw(c, "Potions", {5, 45}, {.font = {.size = 40, .weight = weight}});
    return countPixels(c, visible);
  };
  // Bold has to ink over 5% more pixels. Multiplying before dividing matters, because 105 / 100
  // alone would be 1 in integer arithmetic.
  EXPECT_GT(inked(FontWeight::Bold), inked(FontWeight::SemiBold) * 105 / 100);
}

TEST_F(Text, WithoutEmbeddedFontsTextStillDraws) {
  // An empty store gives an engine without the embedded fonts, kept apart from the shared one so
  // that the other tests still get Fredoka.
  auto plain = TextEngine::create(pellora::AssetStore{});
  EXPECT_FALSE(plain->hasFredoka(FontWeight::Bold));
  Canvas c = Canvas::image(200, 50);
  plain->draw(c, "Level 7", {5, 35}, style(24));
  EXPECT_GT(countPixels(c, visible), 50);
}

TEST_F(Text, AlignmentPlacesTheLineAroundTheAnchorX) {
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    Canvas c = Canvas::image(400, 60);
    engine->draw(c, "Next level", {200, 40}, style(28, align));
    const auto box = inkBox(c, visible);
    ASSERT_TRUE(box.has_value());
    // The expected edges come from the measured width, while the box holds only inked pixels.
    // Glyphs may have a little room at their sides, hence the tolerance of 4 pixels.
    const double width = engine->measure("Next level", style(28).font).width;
    const double left = align == TextAlign::Left     ? 200
                        : align == TextAlign::Center ? 200 - width / 2
                                                     : 200 - width;
    EXPECT_NEAR(box->x, left, 4) << int(align);
    EXPECT_NEAR(box->right(), left + width, 4) << int(align);
  }
}

TEST_F(Text, BaselinesPlaceTheLineAroundTheAnchorY) {
  auto box = [](TextBaseline baseline) {
    Canvas c = Canvas::image(200, 200);
    // These letters have flat tops and feet and nothing below the baseline, so the bottom of the
    // ink is the baseline itself.
    engine->draw(c, "HEH", {10, 100}, style(40, TextAlign::Left, baseline));
    return inkBox(c, visible).value_or(Rect{});
  };
  const Rect top = box(TextBaseline::Top), middle = box(TextBaseline::Middle);
  const Rect alphabetic = box(TextBaseline::Alphabetic), bottom = box(TextBaseline::Bottom);
  EXPECT_GE(top.y, 100);
  EXPECT_NEAR(alphabetic.bottom(), 100, 2);  // capitals sit on the baseline
  EXPECT_LE(bottom.bottom(), 100);
  EXPECT_NEAR(middle.center().y, 100, 40 * 0.15);  // capitals centre near the middle
  // The lower the anchor sits on the line, the higher the line is drawn.
  EXPECT_GT(top.y, middle.y);
  EXPECT_GT(middle.y, alphabetic.y);
  EXPECT_GT(alphabetic.y, bottom.y);
}

TEST_F(Text, OutlineIsDrawnUnderTheFill) {
  const TextStyle outlined{.font = {.size = 60, .weight = FontWeight::Bold},
                           .paint = {.fill = kRed, .outline = kBlue, .outlineWidth = 10},
                           .align = TextAlign::Center,
                           .baseline = TextBaseline::Middle};
  // The same glyph at the same place without an outline serves as a mask: comparing the two
  // pictures pixel by pixel tells which pixels belong to the fill and which to the outline alone.
  TextStyle fillOnly = outlined;
  fillOnly.paint.outlineWidth = 0;
  Canvas both = Canvas::image(200, 100), fill = Canvas::image(200, 100);
  engine->draw(both, "O", {100, 50}, outlined);
  engine->draw(fill, "O", {100, 50}, fillOnly);
  const Picture a = both.toPicture(), b = fill.toPicture();
  int glyphPixels = 0, overdrawn = 0, ringPixels = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const Color inGlyph = b.pixelAt(x, y), drawn = a.pixelAt(x, y);
      // Only fully covered or fully clear mask pixels are judged. Those on the smoothed edge mix
      // fill and outline, so they match neither colour and are left out of all three counts.
      if (inGlyph.a > 0.99) {
        ++glyphPixels;
        if (!near(drawn, kRed, 2)) ++overdrawn;  // the fill must win wherever it inks
      } else if (inGlyph.a < 0.01 && near(drawn, kBlue, 2)) {
        ++ringPixels;
      }
    }
  // Without a minimum, a glyph that was not drawn at all would pass the next check with no
  // overdrawn pixels.
  EXPECT_GT(glyphPixels, 300);
  EXPECT_EQ(overdrawn, 0);
  EXPECT_GT(ringPixels, 200);  // half the stroke shows outside the glyph
}

TEST_F(Text, LetterSpacingAddsRoomBetweenCharacters) {
  const Font plain{.size = 20};
  Font spaced = plain;
  // An em spacing scales with the font size, 0.5 × 20 = 10 pixels a gap, while the px spacing
  // below is fixed. Room added after the last letter too would give 40 instead of 30, and 12
  // instead of 9, both outside the tolerance.
  spaced.spacing = LetterSpacing::em(0.5);
  const double extra = engine->measure("ABCD", spaced).width - engine->measure("ABCD", plain).width;
  EXPECT_NEAR(extra, 3 * 10, 1);  // three gaps between four letters
  spaced.spacing = LetterSpacing::px(3);
  EXPECT_NEAR(engine->measure("ABCD", spaced).width - engine->measure("ABCD", plain).width, 9, 1);
}

TEST_F(Text, UpperCaseShowsCapitals) {
  Font upper{.size = 15, .upperCase = true};
  EXPECT_DOUBLE_EQ(engine->measure("a brenvo game", upper).width,
                   engine->measure("A BRENVO GAME", {.size = 15}).width);
}

TEST_F(Text, CallerTextIsNeverMarkup) {
  const Font f{.size = 20};
  // Read as markup, the first text would be a single x; taken literally it is eight characters. In
  // the same way &amp; must measure as five characters, not as one ampersand.
  EXPECT_GT(engine->measure("<b>x</b>", f).width, 4 * engine->measure("x", f).width);
  EXPECT_GT(engine->measure("&amp;", f).width, 2 * engine->measure("&", f).width);
  Canvas c = Canvas::image(200, 40);
  engine->draw(c, "<span foreground='blue'>x</span>", {2, 30}, style(16));
  EXPECT_EQ(countPixels(c, [](Color p) { return p.a > 0.5 && p.b > 128; }), 0);
}

TEST_F(Text, MalformedUtf8StillDraws) {
  Canvas c = Canvas::image(200, 40);
  // The bytes ff and fe do not occur in UTF-8, and c3 opens a two-byte character that the
  // following space does not complete.
  engine->draw(c, std::string_view("ok \xff\xfe\xc3 ok", 10), {2, 30}, style(16));
  EXPECT_GT(countPixels(c, visible), 20);
  // A lone lead byte at the very end still has a width, so something is shown in its place rather
  // than nothing.
  EXPECT_GT(engine->measure(std::string_view("\xc3", 1), {.size = 16}).width, 0);
}

TEST_F(Text, EmojiComeFromTheColourFallback) {
  Canvas c = Canvas::image(80, 60);
  engine->draw(c, "🧪", {10, 45}, {.font = {.size = 36}, .paint = {.fill = Color::white()}});
  // White text can only get colour from a colour emoji font.
  EXPECT_GT(countPixels(c, [](Color p) { return p.a > 0.5 && (p.r != p.g || p.g != p.b); }), 50);
}

TEST_F(Text, SpansAreFilledInTheirOwnColours) {
  const TextSpan spans[] = {{"AAAA ", kRed}, {"BBBB", kBlue}};
  Canvas c = Canvas::image(300, 40);
  // The anchor centres the whole line, not each span: the middle between the left edge of the red
  // and the right edge of the blue has to fall on x 150.
  engine->drawSpans(c, spans, {150, 20},
                    {.font = {.size = 20, .weight = FontWeight::Bold},
                     .align = TextAlign::Center,
                     .baseline = TextBaseline::Middle});
  const auto reds = inkBox(c, [](Color p) { return near(p, kRed, 10); });
  const auto blues = inkBox(c, [](Color p) { return near(p, kBlue, 10); });
  ASSERT_TRUE(reds && blues);
  EXPECT_LT(reds->right(), blues->x);
  EXPECT_NEAR((reds->x + blues->right()) / 2, 150, 4);
}

TEST_F(Text, GlobalAlphaFadesTextAndEmoji) {
  Canvas c = Canvas::image(200, 60);
  c.clear(Color::black());
  c.setGlobalAlpha(0.5);
  engine->draw(c, "I 🧪", {10, 45}, {.font = {.size = 40}, .paint = {.fill = Color::white()}});
  // White over black at alpha 0.5 gives about 128 in the red channel. The lower bound also catches
  // a fade applied twice, which would leave about 64.
  int brightest = 0;
  const Picture p = c.toPicture();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x)
      brightest = std::max<int>(brightest, p.pixelAt(x, y).r);
  EXPECT_GT(brightest, 100);
  EXPECT_LT(brightest, 135);  // nothing at full strength, the emoji included
}

TEST_F(Text, TheSameLineInAnotherPaintOrPlaceIsDrawnAnew) {
  // Lines are kept as pictures between frames; a kept picture must never show a stale paint.
  Canvas c = Canvas::image(300, 60);
  // This first draw gives the engine a red picture of the line to keep. The canvas is then
  // cleared, so red ink found after the second draw can only come from that kept picture.
  engine->draw(c, "Level 3", {10, 40}, style(24));
  TextStyle blue = style(24);
  blue.paint.fill = kBlue;
  c.clear(Color::transparent());
  engine->draw(c, "Level 3", {110, 40}, blue);
  EXPECT_EQ(countPixels(c, [](Color p) { return p.a > 0.5 && p.r > 128; }), 0);
  const auto box = inkBox(c, visible);
  ASSERT_TRUE(box.has_value());
  EXPECT_GE(box->x, 108);
}

TEST_F(Text, ScaledCanvasKeepsTheShapeOfTheLine) {
  Canvas one = Canvas::image(300, 60), two = Canvas::image(600, 120);
  two.scale(2, 2);
  engine->draw(one, "Level 100", {10, 40}, style(24));
  engine->draw(two, "Level 100", {10, 40}, style(24));
  const auto a = inkBox(one, visible), b = inkBox(two, visible);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(b->width, 2 * a->width, 3);
  // The anchor is scaled together with the glyphs: x 10 on the doubled canvas lands near pixel 20.
  EXPECT_NEAR(b->x, 2 * a->x, 2);
}

TEST_F(Text, LayoutWrapsToTheWidth) {
  const Font f{.size = 16};
  const char* lines = "Pour the top run of one tube onto the same colour in another tube.";
  const TextLayout one = engine->layout(lines, f);
  // Without a width the text stays on one line; with 150 it breaks into several, each centred
  // within those 150 pixels.
  const TextLayout wrapped = engine->layout(lines, f, 150, TextAlign::Center);
  EXPECT_EQ(one.lineCount(), 1);
  EXPECT_GT(wrapped.lineCount(), 2);
  EXPECT_LE(wrapped.size().width, 150);
  EXPECT_GT(wrapped.size().height, 2 * one.size().height);
  const TextLayout airy = engine->layout(lines, f, 150, TextAlign::Center, 1.5);
  EXPECT_GT(airy.size().height, wrapped.size().height);

  Canvas c = Canvas::image(200, 200);
  // The point given is the top left corner of the block, so centred lines still lie between x 25
  // and 175. The extra pixel allows for smoothed edges.
  wrapped.draw(c, {25, 10}, {.fill = kRed});
  const auto box = inkBox(c, visible);
  ASSERT_TRUE(box.has_value());
  EXPECT_GE(box->x, 25);
  EXPECT_LE(box->right(), 25 + 150 + 1);
  EXPECT_EQ(TextLayout{}.lineCount(), 0);
}

}  // namespace

// ---- Paragraphs of runs (the panels' text) ----

TEST_F(Text, ParagraphsAreKeptByTheirRunsAndStyle) {
  // The empty fields leave a run to the paragraph: the first run takes its weight from the style
  // and its colour from the paint, while the second brings its own.
  const std::vector<TextRun> runs = {{"Level ", {}, {}, {}}, {"12", 700, kBlue, {}}};
  const ParagraphStyle base{.font = {.size = 18}};
  const TextLayout first = engine->shape(runs, base);
  // first keeps its layout alive during the whole test, so a newly shaped layout cannot get the
  // same address and comparing pointers is a reliable sign of reuse.
  EXPECT_EQ(engine->shape(runs, base).native(), first.native());  // kept, not shaped again

  // Anything that changes the shape gives another layout.
  std::vector<TextRun> recoloured = runs;
  recoloured[1].color = kRed;
  std::vector<TextRun> heavier = runs;
  heavier[0].weight = 700;
  ParagraphStyle narrow = base;
  narrow.width = 30;
  ParagraphStyle anywhere = narrow;
  anywhere.breakAnywhere = true;
  ParagraphStyle centred = narrow;
  centred.align = TextAlign::Center;
  ParagraphStyle underlined = base;
  underlined.underline = true;
  ParagraphStyle tall = base;
  tall.lineHeight = 40;
  ParagraphStyle mono = base;
  mono.font.family = FontFamily::Monospace;
  const struct {
    const char* name;
    // Only a reference is held, so the run lists above have to outlive the table; the styles are
    // copied.
    const std::vector<TextRun>& runs;
    ParagraphStyle style;
  } others[] = {{"colour", recoloured, base}, {"weight", heavier, base},
                {"width", runs, narrow},      {"break anywhere", runs, anywhere},
                {"alignment", runs, centred}, {"underline", runs, underlined},
                {"line height", runs, tall},  {"family", runs, mono}};
  for (const auto& other : others)
    EXPECT_NE(engine->shape(other.runs, other.style).native(), first.native()) << other.name;

  EXPECT_GT(engine->shape(runs, tall).size().height, first.size().height + 10);
  // 30 pixels are too few for the whole text at size 18, so it breaks into lines.
  EXPECT_GT(engine->shape(runs, narrow).lineCount(), 1);
}

TEST_F(Text, ParagraphCacheStaysWithinItsSize) {
  ParagraphStyle style{.font = {.size = 12}};
  // Each round asks for two texts that no earlier round used, the number itself and the number
  // followed by m, so the rounds run well past the limit. Checking after each round catches a
  // cache that grows too far and is trimmed only later.
  for (std::size_t i = 0; i < TextEngine::kCachedLayouts + 300; ++i) {
    const TextRun run{std::to_string(i), {}, {}, {}};
    (void)engine->shape(std::span(&run, 1), style);
    (void)engine->measure(std::to_string(i) + "m", style.font);
    ASSERT_LE(engine->cachedLayouts(), TextEngine::kCachedLayouts) << i;
  }
}

TEST_F(Text, ParagraphRunsKeepTheirColoursAndTheShadowTakesItsOwn) {
  const std::vector<TextRun> runs = {{"AAAA ", {}, {}, {}}, {"BBBB", {}, kBlue, {}}};
  const TextLayout shaped = engine->shape(runs, {.font = {.size = 24, .weight = FontWeight::Bold}});
  const Color green = Color::rgb(0, 255, 0);
  Canvas c = Canvas::image(300, 80);
  // The fill reaches only the run without a colour of its own, whereas the shadow's colour has to
  // replace the blue as well. The canvas is 80 high so that the shadow, 30 pixels lower, still
  // fits.
  shaped.draw(c, {10, 10}, {.fill = kRed, .shadow = TextShadow{0, 30, green}});
  const auto reds = inkBox(c, [](Color p) { return near(p, kRed, 10); });
  const auto blues = inkBox(c, [](Color p) { return near(p, kBlue, 10); });
  const auto greens = inkBox(c, [&](Color p) { return near(p, green, 10); });
  ASSERT_TRUE(reds && blues && greens);
  EXPECT_LT(reds->right(), blues->x);
  // The shadow of the whole line, the blue run included, is green and 30 pixels lower.
  EXPECT_NEAR(greens->y, reds->y + 30, 2);
  EXPECT_NEAR(greens->right(), blues->right(), 2);
}

TEST_F(Text, ColouredRunsAndEmojiFadeUnderTheGlobalAlpha) {
  // Run colours and colour emoji ignore the source's alpha; the fade must still reach them.
  const struct {
    const char* name;
    std::vector<TextRun> runs;
  } cases[] = {{"coloured run", {{"III", {}, Color::white(), {}}}},
               {"emoji", {{"I 🧪", {}, {}, {}}}},
               {"plain", {{"III", {}, {}, {}}}}};
  // The white comes from the run's colour, from the emoji's own picture or from the paint, and the
  // fade has to reach it by each of these ways.
  for (const auto& k : cases) {
    Canvas c = Canvas::image(200, 70);
    c.clear(Color::black());
    c.setGlobalAlpha(0.5);
    engine->shape(k.runs, {.font = {.size = 40}}).draw(c, {10, 5}, {.fill = Color::white()});
    int brightest = 0;
    const Picture p = c.toPicture();
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        brightest = std::max<int>(brightest, p.pixelAt(x, y).r);
    EXPECT_GT(brightest, 100) << k.name;
    EXPECT_LT(brightest, 135) << k.name;
  }
}

TEST_F(Text, CaretPositionsAndIndicesRoundTrip) {
  // Characters of two and three bytes move every later index.
  const std::string text = "Käse €2";
  const TextRun run{text, {}, {}, {}};
  const TextLayout shaped = engine->shape(std::span(&run, 1), {.font = {.size = 20}});
  // Byte indices at which the characters start: ä takes bytes 1 and 2, so s is at 3, and € takes 6
  // to 8, so the final 2 is at 9 of 10 bytes.
  const std::vector<int> starts = {0, 1, 3, 4, 5, 6, 9};
  double last = -1;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const int index = starts[i];
    const double x = shaped.caretX(index);
    EXPECT_GT(x, last) << index;
    // The small step to the right keeps the point off the exact border between two characters,
    // where rounding could pick either side.
    EXPECT_EQ(shaped.indexAt(x + 0.2), index) << index;
    // A point in the second half of a character is before the next one.
    const int next = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(text.size());
    // Three quarters of the way through a character the nearer caret is the one after it. For the
    // last character that is the end of the text, index 10.
    EXPECT_EQ(shaped.indexAt(x + 0.75 * (shaped.caretX(next) - x)), next) << index;
    last = x;
  }
  EXPECT_EQ(shaped.caretX(99), shaped.caretX(int(text.size())));  // clamped to the end
  // A point left of the line gives the first index rather than a negative one.
  EXPECT_EQ(shaped.indexAt(-50), 0);
  EXPECT_EQ(TextLayout{}.caretX(3), 0);
}

TEST_F(Text, MalformedUtf8InRunsIsMended) {
  const std::vector<TextRun> runs = {{"ok \xff\xfe", {}, {}, {}}, {"fine", {}, kBlue, {}}};
  const TextLayout shaped = engine->shape(runs, {.font = {.size = 20}});
  ASSERT_NE(shaped.native(), nullptr);
  Canvas c = Canvas::image(200, 40);
  shaped.draw(c, {5, 5}, {.fill = kRed});
  // Run colours apply to ranges of the joined text. If mending the bad bytes changes the length of
  // the first run, the blue range has to move along with it, so both colours must still show.
  EXPECT_TRUE(inkBox(c, [](Color p) { return near(p, kBlue, 10); }).has_value());
  EXPECT_TRUE(inkBox(c, [](Color p) { return near(p, kRed, 10); }).has_value());
}
