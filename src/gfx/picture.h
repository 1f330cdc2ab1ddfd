// Picture: a decoded image (WebP or PNG) ready to draw, and its decoders.
//
// A picture may be empty: one that is missing, not loaded or failed to decode. Drawing an
// empty picture draws nothing, so callers never need to check before drawing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string_view>

#include "gfx/color.h"
#include "gfx/shared_handle.h"

namespace pellora::gfx {

// Premultiplied ARGB32 pixels in a Cairo image surface (RGB24 when the picture is opaque, so
// drawing it copies rather than blends). Copies share the pixels.
class Picture {
 public:
  Picture() = default;  // empty
  // Takes over one reference to an image surface; a null or failed surface makes it empty.
  [[nodiscard]] static Picture adopt(cairo_surface_t* surface);

  // WebP or PNG, told apart by their first bytes. Empty on failure (an SVG too).
  [[nodiscard]] static Picture decode(std::string_view bytes);
  [[nodiscard]] static Picture decodeWebp(std::string_view bytes);
  [[nodiscard]] static Picture decodePng(std::string_view bytes);
  // Rendered at width × height pixels (stretched to fill them); 0 for either takes the
  // drawing's own size, a 0 in only one keeps the drawing's aspect. In pellora_gfx_svg, which
  // the game does not link: its drawings are rendered when it is built.
  [[nodiscard]] static Picture decodeSvg(std::string_view bytes, int width = 0, int height = 0);

  [[nodiscard]] bool empty() const { return surface_.get() == nullptr; }
  [[nodiscard]] int width() const;   // pixels; 0 when empty
  [[nodiscard]] int height() const;  // pixels; 0 when empty
  // The part `source` (in this picture's pixels) resampled to width × height with good
  // filtering. The last few sizes asked for are kept with the picture, so drawing it at a
  // steady size costs one resampling, not one per frame. A part on whole pixels is sampled
  // on its own (its edge pixels repeat outward); a part with fractional edges blends with
  // the pixels beside it. Empty when this picture is.
  [[nodiscard]] Picture scaled(double sx, double sy, double sw, double sh, int width,
                               int height) const;
  // Frees the resampled copies kept with the picture (copies handed out stay valid), for an
  // owner that has what it needed from them.
  void dropScaled() const;
  [[nodiscard]] std::size_t keptCopies() const;  // resampled copies kept with the picture
  // The straight-alpha colour of one pixel; transparent outside the picture or when empty.
  [[nodiscard]] Color pixelAt(int x, int y) const;
  [[nodiscard]] cairo_surface_t* native() const { return surface_.get(); }

 private:
  explicit Picture(cairo_surface_t* surface) : surface_(surface) {}
  SharedHandle<cairo_surface_t, cairo_surface_reference, cairo_surface_destroy> surface_;
};

}  // namespace pellora::gfx
