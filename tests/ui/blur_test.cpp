// The box-blur approximation of a Gaussian, on masks and pictures.
#include "ui/blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace pellora::ui {
namespace {

struct Surface {
  cairo_surface_t* s;
  explicit Surface(cairo_format_t format, int w, int h)
      : s(cairo_image_surface_create(format, w, h)) {}
  ~Surface() { cairo_surface_destroy(s); }
  std::uint8_t* row(int y) {
    return cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  }
};

TEST(BoxWidths, AddUpToTheGaussiansVariance) {
  for (double sigma : {1.0, 1.5, 2.5, 4.0, 7.3, 12.0, 25.0}) {
    double variance = 0;
    for (int w : boxWidthsFor(sigma)) {
      EXPECT_EQ(w % 2, 1) << sigma;
      variance += (w * w - 1) / 12.0;
    }
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.35 + 0.02 * sigma) << sigma;
  }
}

TEST(Blur, SpreadsAPointSymmetricallyAndKeepsItsWeight) {
  Surface mask(CAIRO_FORMAT_A8, 61, 61);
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
    const auto corner = reinterpret_cast<std::uint32_t*>(picture.row(0))[0];
    const auto centre = reinterpret_cast<std::uint32_t*>(picture.row(15))[20];
    EXPECT_EQ(centre >> 24, 255u);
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

}  // namespace
}  // namespace pellora::ui
