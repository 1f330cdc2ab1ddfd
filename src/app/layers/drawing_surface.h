// DrawingSurface: the lowest sheet of the screen, where the world map and the board draw.
// Its pixels are the window's logical size × ratio; they are kept between frames (the loop
// never clears them) and made anew, in the page background colour, when first painted after
// the size changed.
#pragma once

#include <memory>
#include <string_view>

#include "app/frame/frame_math.h"
#include "gfx/canvas.h"

namespace pellora::app {

inline constexpr gfx::Color kPageBackground = gfx::Color::rgb(0x13, 0x18, 0x24);
// The accessible name of the drawing surface, by which tests find it.
inline constexpr std::string_view kSurfaceLabel = "pellora board";

class DrawingSurface {
 public:
  DrawingSurface() = default;

  // Sizes the surface for a window of width × height logical pixels at `ratio`; does nothing
  // when the pixel size is unchanged, else drops the pixels until the next beginFrame.
  void resize(double width, double height, double ratio);
  [[nodiscard]] PixelSize pixels() const { return pixels_; }

  // The canvas to draw a frame with, its transform reset to a pure scale by the ratio.
  [[nodiscard]] gfx::Canvas& beginFrame();
  [[nodiscard]] gfx::Canvas* canvas() { return canvas_.get(); }  // none until first painted

  // Paints the surface onto `target`, whose transform maps logical pixels.
  void paintOnto(gfx::Canvas& target) const;

 private:
  std::unique_ptr<gfx::Canvas> canvas_;  // over an opaque image of its own
  PixelSize pixels_;
  double ratio_ = 1;
};

}  // namespace pellora::app
