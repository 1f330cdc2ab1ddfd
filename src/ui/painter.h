// Painting a laid-out tree on a canvas, back to front, as CSS paints boxes: outer shadows,
// background, picture, inset shadows, border, own drawing, text, children, focus outline;
// opacity and colour filters over the whole element; clip shapes; blurred backdrops.
//
// The toolkit paints on the canvas' Cairo context directly (its files painter, backdrop,
// raster_paint, box_paint, blur, filter): groups for opacity and filters, shadow masks, reading
// back what lies beneath a backdrop and copies at whole device pixels are a compositor's work,
// which the canvas, modelled on an HTML canvas' drawing, has no operations for. Text still goes
// through the drawing layer (gfx/text.h).
#pragma once

#include <optional>

#include "gfx/canvas.h"
#include "ui/element.h"
#include "ui/text_edit.h"
#include "ui/toolkit.h"

namespace pellora::ui {

// What the owner of a tree knows at the moment of painting (and hit testing): poses of
// moving elements, frames and colours in transition, fields, focus and selection. The
// defaults describe a tree at rest.
class Scene {
 public:
  virtual ~Scene() = default;
  [[nodiscard]] virtual Pose pose(const Element&) const { return {}; }
  [[nodiscard]] virtual Rect frame(const Element& e) const { return e.placed().frame; }
  // A solid background colour in transition, when there is one.
  [[nodiscard]] virtual std::optional<Color> background(const Element&) const { return {}; }
  [[nodiscard]] virtual const TextEdit* edit(const Element&) const { return nullptr; }
  [[nodiscard]] virtual bool focused(const Element&) const { return false; }
  [[nodiscard]] virtual bool caretShown() const { return true; }
  [[nodiscard]] virtual bool selected(const Element&) const { return false; }
};

struct PaintOptions {
  double scale = 1;           // device pixels per logical pixel (the window's ratio)
  bool freshBackdrop = true;  // what lies beneath changed since the last paint
  CacheOwner owner = 0;       // whose the kept shadows, backdrops and rasters are (a layer's)
};

// Paints `root` (laid out already) with its top left at the canvas' current origin.
void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit, const Scene& scene,
               const PaintOptions& options = {});
void paintTree(gfx::Canvas& canvas, const Element& root, Toolkit& kit,
               const PaintOptions& options = {});

// Applies CSS grayscale, saturate and brightness (in that order) to premultiplied pixels.
void applyFilter(cairo_surface_t* image, const Filter& filter);

}  // namespace pellora::ui
