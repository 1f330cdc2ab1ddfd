// Helpers for tests that render to an image and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "gfx/canvas.h"

namespace pellora::gfx::testing {

// Colours agree within `tolerance` per channel (0-255) and in alpha (0-1 scaled to 255).
inline ::testing::AssertionResult near(Color actual, Color expected, int tolerance = 3) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(int(std::lround(actual.a * 255)), int(std::lround(expected.a * 255))))
    return ::testing::AssertionFailure() << actual.toHex() << "/" << actual.a << " is not "
                                         << expected.toHex() << "/" << expected.a;
  return ::testing::AssertionSuccess();
}

// The smallest pixel box holding every pixel for which `inked` holds; none when none does.
inline std::optional<Rect> inkBox(Canvas& canvas, const std::function<bool(Color)>& inked) {
  const Picture pixels = canvas.toPicture();
  int x0 = pixels.width(), y0 = pixels.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      if (inked(pixels.pixelAt(x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return std::nullopt;
  return Rect{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

inline bool visible(Color c) {
  return c.a > 0.2;
}

inline int countPixels(Canvas& canvas, const std::function<bool(Color)>& which) {
  const Picture pixels = canvas.toPicture();
  int n = 0;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      n += which(pixels.pixelAt(x, y)) ? 1 : 0;
  return n;
}

}  // namespace pellora::gfx::testing
