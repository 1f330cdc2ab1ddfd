// Canvas: 2D drawing on a Cairo image surface, after the model of an HTML canvas.
//
//   paths       beginPath, moveTo, lineTo, arc, arcNegative, quadraticCurveTo,
//               bezierCurveTo, ellipse, rect, roundRect, closePath
//   painting    fill (non-zero or even-odd), stroke (StrokeStyle), clip
//   shortcuts   fillRect, strokeRect, clearRect, clear, drawPicture, drawSprite
//   state       save/restore (and CanvasSave), transforms, global alpha
//
// The current path belongs to the canvas like an HTML canvas' path: fill, stroke and clip
// keep it, beginPath empties it, and save/restore leave it alone. The shortcuts draw their own
// shape and leave the current path empty. Text is drawn by TextEngine (gfx/text.h).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "gfx/color.h"
#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gfx/picture.h"

namespace pellora::gfx {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  std::vector<double> dash{};  // lengths drawn, left out, drawn, ...; empty: a solid line
  double dashOffset = 0;
  double miterLimit = 10;
};

enum class PictureQuality {
  Smooth,  // good filtering also when shrunk a lot (the default)
  Fast,    // plain bilinear, for pictures drawn near their own size
};

class Canvas {
 public:
  // Draws on `surface`, which the caller keeps alive for the canvas' life.
  explicit Canvas(cairo_surface_t* surface);
  // A canvas over a new transparent ARGB32 image of its own, width × height pixels.
  [[nodiscard]] static Canvas image(int width, int height);

  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;

  // ---- Paths ----
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void closePath();
  // Clockwise on screen (y grows downward) from angle a0 to a1, in radians.
  void arc(double cx, double cy, double radius, double a0, double a1);
  void arcNegative(double cx, double cy, double radius, double a0, double a1);  // anticlockwise
  void quadraticCurveTo(double cpx, double cpy, double x, double y);
  void bezierCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
  // An elliptical arc, turned by `rotation` about its centre; the whole ellipse by default.
  void ellipse(double cx, double cy, double rx, double ry, double rotation = 0, double a0 = 0,
               double a1 = 6.283185307179586, bool anticlockwise = false);
  void rect(Rect r);
  // Radii too large for the rectangle shrink together, as on an HTML canvas.
  void roundRect(Rect r, CornerRadii radii);

  // ---- Painting the current path ----
  void fill(const Paint& paint, FillRule rule = FillRule::NonZero);
  void stroke(const Paint& paint, const StrokeStyle& style = {});
  // Narrows the clip to the current path (kept until the matching restore).
  void clip(FillRule rule = FillRule::NonZero);

  // ---- Shortcuts ----
  void fillRect(Rect r, const Paint& paint);
  void strokeRect(Rect r, const Paint& paint, const StrokeStyle& style = {});
  void clearRect(Rect r);   // makes the pixels transparent, whatever the global alpha
  void clear(Color color);  // every pixel of the surface, ignoring transform, clip and alpha
  // The whole picture scaled into `dest`; an empty picture draws nothing.
  void drawPicture(const Picture& picture, Rect dest,
                   PictureQuality quality = PictureQuality::Smooth);
  // The part `source` (in the picture's pixels) scaled into `dest`.
  void drawPicture(const Picture& picture, Rect source, Rect dest,
                   PictureQuality quality = PictureQuality::Smooth);
  // The whole picture with its top left at the origin, one unit per picture pixel, bilinear
  // and nothing beyond its edges: a sprite placed, turned and scaled by the transform.
  void drawSprite(const Picture& picture);

  // ---- State ----
  void save();     // transform, clip and global alpha
  void restore();  // an unmatched restore is a fault (it does nothing in release builds)
  void translate(double x, double y);
  void rotate(double radians);  // clockwise on screen
  void scale(double sx, double sy);
  void setTransform(const Transform& t);  // from user space to the surface's pixels
  void resetTransform();                  // identity: one unit is one pixel
  [[nodiscard]] Transform transform() const;
  // The box of the surface's pixels the clip still lets through: what drawing can change.
  [[nodiscard]] Rect deviceClipBox() const;
  // Multiplies the opacity of everything drawn afterwards; 0 to 1.
  void setGlobalAlpha(double alpha);
  [[nodiscard]] double globalAlpha() const { return alpha_; }

  // ---- Reading back (tests, headless renders) ----
  // The straight-alpha colour of one surface pixel; transparent outside the surface.
  [[nodiscard]] Color pixelAt(int x, int y);
  // A picture sharing this canvas' pixels (later drawing shows in it).
  [[nodiscard]] Picture toPicture();
  bool writePng(const std::string& file);

  [[nodiscard]] cairo_t* native() const { return cr_; }
  [[nodiscard]] cairo_surface_t* surface() const;

 private:
  void setSource(const Paint& paint);  // the global alpha folded into a colour
  void recover();                      // replaces a context that Cairo has put in error
  void drawLargePicture(const Picture& picture, Rect source, Rect dest);
  void fillWithSource();  // fills (and empties) the path with the source under the alpha

  cairo_t* cr_ = nullptr;
  double alpha_ = 1;
  std::vector<double> alphaStack_;
};

// Saves the canvas' state for the life of the object.
class CanvasSave {
 public:
  explicit CanvasSave(Canvas& canvas) : canvas_(canvas) { canvas_.save(); }
  ~CanvasSave() { canvas_.restore(); }
  CanvasSave(const CanvasSave&) = delete;
  CanvasSave& operator=(const CanvasSave&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace pellora::gfx
