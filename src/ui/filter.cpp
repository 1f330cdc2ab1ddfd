// Colour filters over an element's pixels, worked on the Cairo image's data in place (see
// ui/painter.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "ui/painter.h"

namespace pellora::ui {
namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Applied to a colour, the product acts as b first and a second, so the order of the arguments
// matters.
Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        m[i][j] += a[i][k] * b[k][j];
  return m;
}

// The CSS filter matrices (Filter Effects Module Level 1).
Matrix3 grayscaleMatrix(double g) {
  // The share of colour kept: g = 1 gives 0, which makes the three rows equal and so a grey; g = 0
  // gives 1 and the identity matrix.
  const double k = 1 - std::clamp(g, 0.0, 1.0);
  return {{{0.2126 + 0.7874 * k, 0.7152 - 0.7152 * k, 0.0722 - 0.0722 * k},
           {0.2126 - 0.2126 * k, 0.7152 + 0.2848 * k, 0.0722 - 0.0722 * k},
           {0.2126 - 0.2126 * k, 0.7152 - 0.7152 * k, 0.0722 + 0.9278 * k}}};
}

Matrix3 saturateMatrix(double s) {
  return {{{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
           {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
           {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}}};
}

}  // namespace

void applyFilter(cairo_surface_t* image, const Filter& f) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32 || f.identity())
    return;
  Matrix3 m = grayscaleMatrix(f.grayscale);
  // Grayscale acts first, then saturation; brightness scales the entries below, so one pass over
  // the pixels does all three.
  m = multiply(saturateMatrix(f.saturate), m);
  const double b = std::max(0.0, f.brightness);
  // 16.16 fixed point, where 65536 stands for 1. At brightness 1.5 with no other change, a
  // diagonal entry is 98304, and a channel of 100 gives (9830400 + 32768) >> 16 = 150.
  int k[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      k[i][j] = static_cast<int>(std::lround(m[i][j] * b * 65536));
  // Pending Cairo drawing must reach the pixels before they are read directly; marking the surface
  // dirty at the end tells Cairo they changed.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < h; ++y) {
    auto* px = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = px[x];
      const int alpha = int(v >> 24);
      if (alpha == 0) continue;
      const int in[3] = {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
      int out[3];
      for (int i = 0; i < 3; ++i) {
        // The matrix has no constant term, so it can work on premultiplied channels without
        // dividing by alpha first.
        const int c = (k[i][0] * in[0] + k[i][1] * in[1] + k[i][2] * in[2] + 32768) >> 16;
        out[i] = std::clamp(c, 0, alpha);  // premultiplied: never above alpha
      }
      px[x] = (std::uint32_t(alpha) << 24) | (std::uint32_t(out[0]) << 16) |
              (std::uint32_t(out[1]) << 8) | std::uint32_t(out[2]);
    }
  }
  cairo_surface_mark_dirty(image);
}

}  // namespace pellora::ui
