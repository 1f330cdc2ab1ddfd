// The box-blur approximation of a Gaussian, on masks and pictures.
#include "ui/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace pellora::ui {
namespace {

// Owns one cairo image surface and destroys it at the end of the scope, so helpers take it by
// reference, not by copy.
struct Surface {
  cairo_surface_t* s;
  explicit Surface(cairo_format_t format, int w, int h)
      : s(cairo_image_surface_create(format, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  std::uint8_t* row(int y) {
    // Rows are a stride apart, not a width: cairo may pad them, as with an A8 row of 61 bytes,
    // which is rounded up to a multiple of four.
    return cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  }
};

TEST(BoxWidths, AddUpToTheGaussiansVariance) {
  for (double sigma : {1.0, 1.5, 2.5, 4.0, 7.3, 12.0, 25.0}) {
    double variance = 0;
    for (int w : boxWidthsFor(sigma)) {
      EXPECT_EQ(w % 2, 1) << sigma;
      // A box of odd width w has variance (w² - 1) / 12, and the variances of blurs run one after
      // another add up. Three boxes of width 5 would give 3 × 2 = 6, a deviation of about 2.45.
      variance += (w * w - 1) / 12.0;
    }
    // Odd whole widths can't hit every deviation exactly, hence a tolerance with a fixed part that
    // matters most for small ones.
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.35 + 0.02 * sigma) << sigma;
  }
}

TEST(Blur, SpreadsAPointSymmetricallyAndKeepsItsWeight) {
  Surface mask(CAIRO_FORMAT_A8, 61, 61);
  // Cairo asks for a flush before its pixels are touched directly and a mark_dirty after they are
  // written; the tests below keep to the same order.
  cairo_surface_flush(mask.s);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      mask.row(30 + dy)[30 + dx] = 255;
  cairo_surface_mark_dirty(mask.s);
  blurSurface(mask.s, 4);
  cairo_surface_flush(mask.s);
  double total = 0;
  for (int y = 0; y < 61; ++y)
    for (int x = 0; x < 61; ++x)
      total += mask.row(y)[x];
  // The 5 × 5 block weighs 25 × 255 = 6375, and rounding may shift that by 3 %, about 191. The
  // block lies 28 pixels from the edges, seven deviations, so practically nothing is lost over
  // them.
  EXPECT_NEAR(total, 25 * 255, 25 * 255 * 0.03);
  EXPECT_LT(mask.row(30)[30], 255);
  EXPECT_GT(mask.row(30)[30], mask.row(30)[36]);
  EXPECT_GT(mask.row(30)[36], 0);
  EXPECT_NEAR(mask.row(30)[24], mask.row(30)[36], 1);  // left and right alike
  EXPECT_NEAR(mask.row(24)[30], mask.row(36)[30], 1);  // up and down alike
  EXPECT_EQ(mask.row(0)[0], 0);                        // far away stays clear
}

TEST(Blur, ExtendedEdgesKeepAFlatPictureFlat) {
  for (BlurEdge edge : {BlurEdge::Extend, BlurEdge::Transparent}) {
    Surface picture(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* cr = cairo_create(picture.s);
    cairo_set_source_rgb(cr, 0.4, 0.6, 0.8);
    cairo_paint(cr);
    cairo_destroy(cr);
    blurSurface(picture.s, 3, edge);
    cairo_surface_flush(picture.s);
    // Read as a whole 32-bit pixel, ARGB32 has its alpha in the top eight bits, whatever the byte
    // order of the machine.
    const auto corner = reinterpret_cast<std::uint32_t*>(picture.row(0))[0];
    const auto centre = reinterpret_cast<std::uint32_t*>(picture.row(15))[20];
    EXPECT_EQ(centre >> 24, 255u);
    // Extend averages equal pixels, so the corner stays equal to the centre. With Transparent,
    // less than half the weight at a corner falls inside the picture, which takes its alpha well
    // below 200.
    if (edge == BlurEdge::Extend)
      EXPECT_EQ(corner, centre);
    else
      EXPECT_LT(corner >> 24, 200u);  // clear beyond the edge bleeds in
  }
}

TEST(Blur, TinyDeviationsChangeNothing) {
  Surface mask(CAIRO_FORMAT_A8, 9, 9);
  cairo_surface_flush(mask.s);
  mask.row(4)[4] = 200;
  cairo_surface_mark_dirty(mask.s);
  blurSurface(mask.s, 0.1);
  cairo_surface_flush(mask.s);
  EXPECT_EQ(mask.row(4)[4], 200);
  EXPECT_EQ(mask.row(4)[5], 0);
}

// Fills a surface with a fixed pseudo-random pattern (premultiplied when it has alpha).
void scramble(Surface& s, unsigned seed) {
  cairo_surface_flush(s.s);
  const bool argb = cairo_image_surface_get_format(s.s) == CAIRO_FORMAT_ARGB32;
  const int w = cairo_image_surface_get_width(s.s), h = cairo_image_surface_get_height(s.s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step: unsigned overflow wraps by definition, so a seed gives the
      // same pattern on every run. The low bits of such a generator repeat quickly, so the mask
      // below takes its byte from higher up.
      seed = seed * 1103515245u + 12345u;
      if (!argb) {
        s.row(y)[x] = static_cast<std::uint8_t>(seed >> 16);
        continue;
      }
      const std::uint32_t a = (seed >> 24) & 0xff;
      std::uint8_t* p = s.row(y) + 4 * x;
      // Scaling by alpha keeps each colour byte at or below it, as premultiplied pixels require:
      // 200 at alpha 128 becomes 100.
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(((seed >> (8 * c)) & 0xff) * a / 255);
      p[3] = static_cast<std::uint8_t>(a);
    }
  cairo_surface_mark_dirty(s.s);
}

// Cairo's own bilinear enlargement (edges extended), optionally with a tint painted over.
void reference(Surface& small, int factor, Surface& big, const double* tint) {
  cairo_t* cr = cairo_create(big.s);
  // SOURCE replaces what the target holds, so its former content does not blend into the result.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, small.s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  // Without PAD, samples beyond the picture would be clear and the enlarged edges would fade.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  if (tint) {
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, tint[0], tint[1], tint[2], tint[3]);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(big.s);
}

int largestDifference(Surface& a, Surface& b) {
  const int w = cairo_image_surface_get_width(a.s), h = cairo_image_surface_get_height(a.s);
  // Counts only the bytes of real pixels; the padding up to the stride may hold anything. The size
  // is taken from the first surface, so both must have the same one.
  const int bytes = cairo_image_surface_get_format(a.s) == CAIRO_FORMAT_A8 ? w : 4 * w;
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < bytes; ++i)
      worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
  return worst;
}

TEST(ScaleUp, MatchesCairosBilinearEnlargement) {
  struct Case {
    cairo_format_t format;
    int factor, w, h;  // of the small picture
    int bigW, bigH;    // may fall short of w × factor (a cut edge)
    bool tinted;
  };
  // Cut edges are covered by 17 × 2 = 34 shown in 33 and 30 × 3 = 90 shown in 88; factor 1 leaves
  // the tint as the only change.
  const Case cases[] = {
      {CAIRO_FORMAT_A8, 3, 20, 15, 60, 45, false},
      {CAIRO_FORMAT_A8, 13, 9, 7, 117, 91, false},
      {CAIRO_FORMAT_ARGB32, 2, 17, 11, 33, 21, false},
      {CAIRO_FORMAT_ARGB32, 3, 30, 20, 88, 60, false},
      {CAIRO_FORMAT_ARGB32, 3, 30, 20, 90, 60, true},
      {CAIRO_FORMAT_ARGB32, 1, 8, 8, 8, 8, true},
  };
  const double tint[4] = {8 / 255.0, 6 / 255.0, 24 / 255.0, 0x99 / 255.0};
  // The same tint as above, premultiplied: alpha 0x99 is 153 of 255, or 0.6, so 8, 6 and 24 become
  // 4.8, 3.6 and 14.4, rounded to 5, 4 and 14.
  const std::uint32_t premultiplied = (0x99u << 24) | (5u << 16) | (4u << 8) | 14u;
  for (const Case& c : cases) {
    Surface small(c.format, c.w, c.h), ours(c.format, c.bigW, c.bigH),
        theirs(c.format, c.bigW, c.bigH);
    scramble(small, unsigned(c.w * 31 + c.factor));
    // A tint of 0, fully clear, stands for no tint, matching the null pointer given to
    // reference().
    ASSERT_TRUE(scaleUp(small.s, c.factor, ours.s, c.tinted ? premultiplied : 0));
    reference(small, c.factor, theirs, c.tinted ? tint : nullptr);
    cairo_surface_flush(ours.s);
    // On noise, where neighbours differ most: pixman weighs in 1/128 steps and we round twice
    // in 1/256 steps, so a few levels apart; a sample a pixel off would be far more.
    EXPECT_LE(largestDifference(ours, theirs), 4) << c.factor << " " << c.w << "x" << c.h;
  }
}

TEST(ScaleUp, RefusesSurfacesThatDoNotFit) {
  Surface small(CAIRO_FORMAT_A8, 10, 10), big(CAIRO_FORMAT_A8, 31, 20),
      argb(CAIRO_FORMAT_ARGB32, 20, 20);
  EXPECT_FALSE(scaleUp(small.s, 3, big.s));   // 31 > 10 × 3
  // At factor 2 the sizes fit exactly, so the format alone is the reason to refuse.
  EXPECT_FALSE(scaleUp(small.s, 2, argb.s));  // formats differ
  EXPECT_FALSE(scaleUp(small.s, 0, argb.s));
  EXPECT_FALSE(scaleUp(nullptr, 2, big.s));
}

}  // namespace
}  // namespace pellora::ui
