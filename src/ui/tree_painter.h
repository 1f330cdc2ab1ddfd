// TreePainter: the painter's working parts, shared by its files (painter.cpp, backdrop.cpp,
// raster_paint.cpp). Not for use outside the toolkit: call paintTree (ui/painter.h), whose
// note says why it works on the Cairo context directly.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "ui/painter.h"

namespace pellora::ui::detail {

// Paints one tree on one canvas, element by element.
class TreePainter {
 public:
  TreePainter(gfx::Canvas& canvas, Toolkit& kit, const Scene& scene, const PaintOptions& o)
      : canvas_(canvas), cr_(canvas.native()), kit_(kit), scene_(scene), options_(o) {}

  void paint(const Element& e);

 private:
  [[nodiscard]] static bool layered(const Element& e);
  // Returns whether the element's flat background was laid in with the backdrop.
  bool backdrop(const Element& e, Rect box, double alpha);
  // The device rectangle (whole pixels) holding all of an element's children, when it is worth
  // fading the element in two parts; none when the transform turns or it is not worth it.
  [[nodiscard]] std::optional<Rect> childrenOnDevice(const Element& e, Rect box) const;
  // Whether what the element paints of its own may be kept as a raster.
  [[nodiscard]] bool rasterable(const Element& e) const;
  // Whether it paints anything of its own (besides its backdrop).
  [[nodiscard]] static bool paintsOwn(const Element& e, bool backgroundDone);
  // What the element paints of its own: decorations, then its text; from a kept raster when
  // it may be.
  void own(const Element& e, Rect box, double a, bool backgroundDone);
  void decorations(const Element& e, Rect box, double a, bool backgroundDone);
  void picture(const Element& e, Rect box, double a);
  void text(const Element& e, double a);
  void field(const Element& e, Rect box, double a);
  void children(const Element& e, Rect box);
  void scrollbar(const Element& e, Rect inner);

  gfx::Canvas& canvas_;
  cairo_t* cr_;
  Toolkit& kit_;
  const Scene& scene_;
  PaintOptions options_;
  std::string key_;  // scratch for raster keys
};

}  // namespace pellora::ui::detail
