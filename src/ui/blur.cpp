#include "ui/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pellora::ui {
namespace {

// One box blur of radius r along a line of n pixels of C channels, `step` bytes apart,
// written through `scratch` (n pixels). Integer sums with a fixed-point reciprocal.
template <int C>
void boxLine(std::uint8_t* line, int n, std::ptrdiff_t step, int r, BlurEdge edge,
             std::uint8_t* scratch) {
  const int width = 2 * r + 1;
  const std::uint32_t inv = (1u << 24) / static_cast<std::uint32_t>(width);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < C; ++c)
      scratch[i * C + c] = line[i * step + c];
  auto at = [&](int i, int c) -> std::uint32_t {
    if (i < 0) return edge == BlurEdge::Extend ? scratch[c] : 0;
    if (i >= n) return edge == BlurEdge::Extend ? scratch[(n - 1) * C + c] : 0;
    return scratch[i * C + c];
  };
  std::uint32_t sum[C] = {};
  for (int c = 0; c < C; ++c)
    for (int i = -r; i <= r; ++i)
      sum[c] += at(i, c);
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < C; ++c) {
      line[i * step + c] = static_cast<std::uint8_t>((sum[c] * inv + (1u << 23)) >> 24);
      sum[c] += at(i + r + 1, c);
      sum[c] -= at(i - r, c);
    }
  }
}

template <int C>
void blurPlanes(std::uint8_t* data, int w, int h, int stride, const std::array<int, 3>& widths,
                BlurEdge edge) {
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(std::max(w, h)) * C);
  for (int width : widths) {
    const int r = (width - 1) / 2;
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y)
      boxLine<C>(data + static_cast<std::ptrdiff_t>(y) * stride, w, C, r, edge, scratch.data());
    for (int x = 0; x < w; ++x)
      boxLine<C>(data + static_cast<std::ptrdiff_t>(x) * C, h, stride, r, edge, scratch.data());
  }
}

}  // namespace

std::array<int, 3> boxWidthsFor(double sigma) {
  // Three boxes whose variances add up to sigma²: the lower odd width wl for the first m,
  // wl + 2 for the rest (after Kovesi's "Fast almost-Gaussian filtering").
  constexpr int n = 3;
  const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) --wl;
  wl = std::max(wl, 1);
  const int wu = wl + 2;
  const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4);
  const int m = static_cast<int>(std::lround(mIdeal));
  std::array<int, 3> widths{};
  for (int i = 0; i < n; ++i)
    widths[i] = i < m ? wl : wu;
  return widths;
}

void blurSurface(cairo_surface_t* surface, double sigma, BlurEdge edge) {
  if (!surface || sigma < 0.2 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
    return;
  cairo_surface_flush(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  if (!data || w <= 0 || h <= 0) return;
  const std::array<int, 3> widths = boxWidthsFor(sigma);
  switch (cairo_image_surface_get_format(surface)) {
    case CAIRO_FORMAT_A8:
      blurPlanes<1>(data, w, h, stride, widths, edge);
      break;
    case CAIRO_FORMAT_ARGB32:
    case CAIRO_FORMAT_RGB24:
      blurPlanes<4>(data, w, h, stride, widths, edge);
      break;
    default:
      return;
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace pellora::ui
