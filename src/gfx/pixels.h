// Whole-pixel work on canvases and pictures: surfaces of a given kind, copies at device pixels
// and pictures written row by row. What the frame loop, the headless renders, the board's
// background cache and the hub's tiles need besides drawing, so none of them works on Cairo
// surfaces directly.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "gfx/cairo_handles.h"
#include "gfx/canvas.h"
#include "gfx/picture.h"

namespace pellora::gfx {

// A canvas over a new opaque (RGB24) image of its own, for surfaces that are always fully
// painted: compositing them is a plain copy.
[[nodiscard]] Canvas opaqueCanvas(int width, int height);
// A canvas over opaque 32-bit pixels the caller owns (a window's), which must outlive it.
[[nodiscard]] Canvas canvasOverPixels(unsigned char* data, int width, int height, int stride);

// Every pixel of `source` stretched over `target`, replacing what was there (the target's
// transform and global alpha are not used; its clip is).
void replacePixels(Canvas& target, const Canvas& source);
// A picture of `target`'s size laid over it pixel for pixel (transform and global alpha not
// used). Inside `opaque`, surface pixels where the picture is opaque, its pixels replace the
// target's: the same result as laying them over, for less.
void overlayPixels(Canvas& target, const Picture& picture, Rect opaque);

// A box of whole device pixels, x and y its top left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};
// The pixels of `source` inside each box copied into `target` at the same place, as they are:
// both must be opaque 32-bit canvases of one size (an image canvas as target gets them fully
// opaque). Boxes are clipped to the canvases. Transform, clip and global alpha are not used.
void copyPixelBoxes(Canvas& target, Canvas& source, std::span<const PixelRect> boxes);

struct PixelRows {
  unsigned char* data = nullptr;
  int width = 0, height = 0, stride = 0;
};
// The canvas' pixels, its drawing finished first.
[[nodiscard]] PixelRows finishedPixels(Canvas& canvas);

// width × height premultiplied ARGB pixels, each row written by `row(y, pixels)`; empty when
// the pixels cannot be had.
[[nodiscard]] Picture pictureFromRows(
    int width, int height, const std::function<void(int y, std::span<std::uint32_t> row)>& row);

}  // namespace pellora::gfx
