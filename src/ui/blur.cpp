#include "ui/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pellora::ui {
namespace {

// One box blur of radius r along a line of n pixels of C channels, `step` bytes apart. The
// line is first copied into `pad` with r pixels of edge on either side, so the running sum
// needs no bounds checks.
template <int C>
void boxLine(std::uint8_t* line, int n, std::ptrdiff_t step, int r, BlurEdge edge,
             std::uint32_t* pad) {
  const std::uint32_t inv = (1u << 24) / static_cast<std::uint32_t>(2 * r + 1);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < C; ++c)
      pad[(i + r) * C + c] = line[i * step + c];
  for (int i = 0; i < r; ++i)
    for (int c = 0; c < C; ++c) {
      pad[i * C + c] = edge == BlurEdge::Extend ? pad[r * C + c] : 0;
      pad[(n + r + i) * C + c] = edge == BlurEdge::Extend ? pad[(n + r - 1) * C + c] : 0;
    }
  std::uint32_t sum[C] = {};
  for (int i = 0; i <= 2 * r; ++i)
    for (int c = 0; c < C; ++c)
      sum[c] += pad[i * C + c];
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < C; ++c)
      line[i * step + c] = static_cast<std::uint8_t>((sum[c] * inv + (1u << 23)) >> 24);
    if (i + 1 == n) break;
    for (int c = 0; c < C; ++c)
      sum[c] += pad[(i + 2 * r + 1) * C + c] - pad[i * C + c];
  }
}

// One box blur of radius r down the columns, swept row by row: a running sum per column, and
// the last r + 1 rows kept as they were before being overwritten.
void boxColumns(std::uint8_t* data, int rowBytes, int h, int stride, int r, BlurEdge edge) {
  const std::size_t n = static_cast<std::size_t>(rowBytes);
  const std::uint32_t inv = (1u << 24) / static_cast<std::uint32_t>(2 * r + 1);
  auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride; };
  const std::vector<std::uint8_t> zero(n, 0);
  const std::vector<std::uint8_t> first(row(0), row(0) + n), last(row(h - 1), row(h - 1) + n);
  const std::uint8_t* above = edge == BlurEdge::Extend ? first.data() : zero.data();
  const std::uint8_t* below = edge == BlurEdge::Extend ? last.data() : zero.data();
  std::vector<std::uint8_t> ring(n * static_cast<std::size_t>(r + 1));
  std::vector<std::uint32_t> sum(n, 0);
  for (int y = -r; y <= r; ++y) {
    const std::uint8_t* src = y < 0 ? above : (y >= h ? below : row(y));
    for (std::size_t i = 0; i < n; ++i)
      sum[i] += src[i];
  }
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = row(y);
    std::uint8_t* saved = ring.data() + n * static_cast<std::size_t>(y % (r + 1));
    std::copy(out, out + n, saved);
    for (std::size_t i = 0; i < n; ++i)
      out[i] = static_cast<std::uint8_t>((sum[i] * inv + (1u << 23)) >> 24);
    const int in = y + r + 1, gone = y - r;
    const std::uint8_t* add = in < h ? row(in) : below;
    const std::uint8_t* sub =
        gone >= 0 ? ring.data() + n * static_cast<std::size_t>(gone % (r + 1)) : above;
    for (std::size_t i = 0; i < n; ++i)
      sum[i] += std::uint32_t(add[i]) - sub[i];
  }
}

template <int C>
void blurPlanes(std::uint8_t* data, int w, int h, int stride, const std::array<int, 3>& widths,
                BlurEdge edge) {
  std::vector<std::uint32_t> pad(static_cast<std::size_t>(w + widths[2]) * C);
  for (int width : widths) {
    const int r = (width - 1) / 2;
    if (r <= 0) continue;
    for (int y = 0; y < h; ++y)
      boxLine<C>(data + static_cast<std::ptrdiff_t>(y) * stride, w, C, r, edge, pad.data());
    boxColumns(data, w * C, h, stride, r, edge);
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

namespace {

// Where output pixel i of a `factor`-times enlargement samples the n source pixels: between
// `from` and `from + 1` (clamped) with the second's weight out of 256.
struct Taps {
  std::vector<int> from, to;
  std::vector<std::uint32_t> weight;
};

Taps tapsFor(int outSize, int factor, int n) {
  Taps t;
  t.from.resize(outSize);
  t.to.resize(outSize);
  t.weight.resize(outSize);
  for (int i = 0; i < outSize; ++i) {
    const double at = (i + 0.5) / factor - 0.5;
    const int lo = static_cast<int>(std::floor(at));
    t.from[i] = std::clamp(lo, 0, n - 1);
    t.to[i] = std::clamp(lo + 1, 0, n - 1);
    t.weight[i] = static_cast<std::uint32_t>(std::lround((at - lo) * 256));
  }
  return t;
}

// The enlargement of C channels of bytes, with `tint` (premultiplied, bytes in memory order)
// laid over when it is not 0. Products of a byte and a weight out of 256 fit 16 bits, so the
// row loops run on 16-bit lanes.
template <int C>
void enlarge(const std::uint8_t* src, int sw, int sh, int sStride, int factor, std::uint8_t* dst,
             int bw, int bh, int bStride, std::uint32_t tint) {
  const Taps xs = tapsFor(bw, factor, sw), ys = tapsFor(bh, factor, sh);
  // Source rows widened to the output width. Output rows walk down the source, so two
  // widened rows serve them: the pair moves on by one row at a time.
  const std::size_t n = static_cast<std::size_t>(bw) * C;
  std::vector<std::uint8_t> upper(n), lower(n), tintRow(n);
  for (std::size_t i = 0; i < n; ++i)
    tintRow[i] = static_cast<std::uint8_t>((tint >> (8 * (i % C))) & 0xff);
  const auto keep = static_cast<std::uint16_t>(255 - (tint >> 24));
  // (The loops go through restricted pointers: bytes may alias anything, and without the
  // promise the compiler keeps every load in order and vectorises nothing.)
  auto widen = [&](int y, std::vector<std::uint8_t>& row) {
    const std::uint8_t* __restrict line = src + static_cast<std::ptrdiff_t>(y) * sStride;
    std::uint8_t* __restrict out = row.data();
    if constexpr (C == 4) {
      // Whole pixels, two channels per multiply (bits 0-7 and 16-23 of a word).
      const auto* __restrict pixels = reinterpret_cast<const std::uint32_t*>(line);
      auto* __restrict to = reinterpret_cast<std::uint32_t*>(out);
      for (int x = 0; x < bw; ++x) {
        const std::uint32_t w = xs.weight[x], a = pixels[xs.from[x]], b = pixels[xs.to[x]];
        auto pair = [w](std::uint32_t p, std::uint32_t q) {
          return ((p * (256 - w) + q * w + 0x00800080u) >> 8) & 0x00ff00ffu;
        };
        to[x] = pair(a & 0x00ff00ffu, b & 0x00ff00ffu) |
                (pair((a >> 8) & 0x00ff00ffu, (b >> 8) & 0x00ff00ffu) << 8);
      }
    } else {
      for (int x = 0; x < bw; ++x) {
        const unsigned w = xs.weight[x];
        const std::uint8_t* __restrict a = line + xs.from[x] * C;
        const std::uint8_t* __restrict b = line + xs.to[x] * C;
        for (int c = 0; c < C; ++c)
          out[x * C + c] = static_cast<std::uint8_t>((a[c] * (256 - w) + b[c] * w + 128) >> 8);
      }
    }
  };
  int upperRow = -1, lowerRow = -1;
  for (int y = 0; y < bh; ++y) {
    if (upperRow != ys.from[y]) {
      if (lowerRow == ys.from[y]) {
        std::swap(upper, lower);
        lowerRow = -1;
      } else {
        widen(ys.from[y], upper);
      }
      upperRow = ys.from[y];
    }
    if (lowerRow != ys.to[y] && ys.to[y] != upperRow) {
      widen(ys.to[y], lower);
      lowerRow = ys.to[y];
    }
    const std::uint8_t* __restrict top = upper.data();
    const std::uint8_t* __restrict bottom = ys.to[y] == upperRow ? upper.data() : lower.data();
    const std::uint8_t* __restrict add = tintRow.data();
    const auto w = static_cast<std::uint16_t>(ys.weight[y]);
    const auto v = static_cast<std::uint16_t>(256 - w);
    std::uint8_t* __restrict out = dst + static_cast<std::ptrdiff_t>(y) * bStride;
    if (tint == 0) {
      for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(
            static_cast<std::uint16_t>(top[i] * v + bottom[i] * w + 128) >> 8);
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        const auto p = static_cast<std::uint16_t>(
            static_cast<std::uint16_t>(top[i] * v + bottom[i] * w + 128) >> 8);
        // p × keep / 255, rounded: (t + (t >> 8)) >> 8 with t = p × keep + 128.
        const auto t = static_cast<std::uint16_t>(p * keep + 128);
        out[i] =
            static_cast<std::uint8_t>(add[i] + (static_cast<std::uint16_t>(t + (t >> 8)) >> 8));
      }
    }
  }
}

}  // namespace

bool scaleUp(cairo_surface_t* small, int factor, cairo_surface_t* big, std::uint32_t tint) {
  if (!small || !big || factor < 1 ||
      cairo_image_surface_get_format(small) != cairo_image_surface_get_format(big))
    return false;
  const cairo_format_t format = cairo_image_surface_get_format(small);
  if (format != CAIRO_FORMAT_A8 && format != CAIRO_FORMAT_ARGB32) return false;
  const int sw = cairo_image_surface_get_width(small), sh = cairo_image_surface_get_height(small);
  const int bw = cairo_image_surface_get_width(big), bh = cairo_image_surface_get_height(big);
  if (sw <= 0 || sh <= 0 || bw > sw * factor || bh > sh * factor) return false;
  cairo_surface_flush(small);
  cairo_surface_flush(big);
  const std::uint8_t* src = cairo_image_surface_get_data(small);
  std::uint8_t* dst = cairo_image_surface_get_data(big);
  const int sStride = cairo_image_surface_get_stride(small);
  const int bStride = cairo_image_surface_get_stride(big);
  if (format == CAIRO_FORMAT_A8)
    enlarge<1>(src, sw, sh, sStride, factor, dst, bw, bh, bStride, 0);
  else
    enlarge<4>(src, sw, sh, sStride, factor, dst, bw, bh, bStride, tint);
  cairo_surface_mark_dirty(big);
  return true;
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
