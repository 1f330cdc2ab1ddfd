// Comparing two frames pixel by pixel, as stored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/layers/damage.h"
#include "gfx/canvas.h"

namespace pellora::app::testing {

struct PixelDifference {
  long long pixels = 0;   // that differ by more than the tolerance in some channel
  long long touched = 0;  // that differ at all
  int most = 0;           // the largest difference of one channel
  gfx::Rect where;        // the bounding box of those beyond the tolerance
};

// Two canvases of one size compared channel by channel; every pixel counts when the sizes
// differ. A channel may differ by up to `tolerance` levels without counting in `pixels`.
inline PixelDifference comparePixels(const gfx::Canvas& a, const gfx::Canvas& b,
                                     int tolerance = 0) {
  PixelDifference d;
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) {
    ADD_FAILURE() << "frames of different sizes";
    d.pixels = d.touched = static_cast<long long>(a.pixelWidth()) * a.pixelHeight();
    return d;
  }
  cairo_surface_flush(a.surface());
  cairo_surface_flush(b.surface());
  const int strideA = cairo_image_surface_get_stride(a.surface());
  const int strideB = cairo_image_surface_get_stride(b.surface());
  const auto* pa = cairo_image_surface_get_data(a.surface());
  const auto* pb = cairo_image_surface_get_data(b.surface());
  int x0 = a.pixelWidth(), y0 = a.pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * strideA);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * strideB);
    if (std::memcmp(ra, rb, static_cast<std::size_t>(a.pixelWidth()) * 4) == 0) continue;
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (ra[x] == rb[x]) continue;
      ++d.touched;
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((ra[x] >> shift) & 0xFF);
        const int cb = static_cast<int>((rb[x] >> shift) & 0xFF);
        most = std::max(most, std::abs(ca - cb));
      }
      d.most = std::max(d.most, most);
      if (most <= tolerance) continue;
      ++d.pixels;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (d.pixels > 0) d.where = {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
  return d;
}

// How many pixels differ between two canvases of one size outside every one of `boxes`
// (device pixels); `where` is set to their bounding box.
inline long long differingOutside(const gfx::Canvas& a, const gfx::Canvas& b,
                                  const std::vector<PixelBox>& boxes, gfx::Rect* where) {
  cairo_surface_flush(a.surface());
  cairo_surface_flush(b.surface());
  const int strideA = cairo_image_surface_get_stride(a.surface());
  const int strideB = cairo_image_surface_get_stride(b.surface());
  const auto* pa = cairo_image_surface_get_data(a.surface());
  const auto* pb = cairo_image_surface_get_data(b.surface());
  long long differ = 0;
  int x0 = a.pixelWidth(), y0 = a.pixelHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(pa + y * strideA);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(pb + y * strideB);
    if (std::memcmp(ra, rb, static_cast<std::size_t>(a.pixelWidth()) * 4) == 0) continue;
    for (int x = 0; x < a.pixelWidth(); ++x) {
      if (ra[x] == rb[x]) continue;
      const bool inside = std::ranges::any_of(boxes, [x, y](const PixelBox& box) {
        return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
      });
      if (inside) continue;
      ++differ;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (where != nullptr && differ > 0)
    *where = {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
  return differ;
}

// How many pixels differ at all.
inline long long differingPixels(const gfx::Canvas& a, const gfx::Canvas& b) {
  return comparePixels(a, b).pixels;
}

}  // namespace pellora::app::testing
