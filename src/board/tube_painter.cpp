/*
 * Draws one tube in its own coordinates, with the origin at the bottom centre and the rim at y =
 * -h. paintTube lays down the glass, then the units from the bottom up inside a clip, then
 * outline, glint and rim over them. Each unit goes to paintBall or paintLiquid according to the
 * look, and a colour beyond the palette comes out white.
 */
#include "board/tube_painter.h"

#include <algorithm>

#include "board/unit_marks.h"

namespace pellora {
namespace {

constexpr gfx::Color kGlass = gfx::Color::rgb(255, 255, 255, 0.08);
constexpr gfx::Color kOutline = gfx::Color::rgb(255, 255, 255, 0.75);
constexpr gfx::Color kGlint = gfx::Color::rgb(255, 255, 255, 0.22);
constexpr gfx::Color kRim = gfx::Color::rgb(255, 255, 255, 0.85);

// The glass: square-ish shoulders at the top, a round bottom.
void glassPath(gfx::Canvas& canvas, double w, double h) {
  canvas.beginPath();
  canvas.roundRect({-w / 2, -h, w, h}, {0.15 * w, 0.15 * w, w / 2, w / 2});
}

void paintBall(gfx::Canvas& canvas, const TubeLook& look, Colour colour, double bandTop, double c) {
  // Leaves 4 pixels to each side and 1 above and below; in a tube too small for that no ball is
  // drawn.
  const double b = std::min(look.tw - 8, c - 2);
  if (b <= 0) return;
  // A colour with no picture, or an empty one, falls through to the plain circle.
  if (colour < look.imgs.size() && !look.imgs[colour].empty()) {
    canvas.drawPicture(look.imgs[colour], {-b / 2, bandTop + (c - b) / 2, b, b});
    return;
  }
  canvas.beginPath();
  canvas.ellipse(0, bandTop + c / 2, b / 2, b / 2);
  canvas.fill(colour < look.palette.size() ? look.palette[colour] : gfx::Color::white());
}

void paintLiquid(gfx::Canvas& canvas, const TubeLook& look, Colour colour, double bandTop, double c,
                 bool topmost) {
  const double w = look.tw;
  const gfx::Color base = colour < look.palette.size() ? look.palette[colour] : gfx::Color::white();
  const gfx::Gradient band = gfx::Gradient::linear(
      {-w / 2, 0}, {w / 2, 0},
      {{0, shade(base, -0.2)}, {0.35, shade(base, 0.15)}, {1, shade(base, -0.3)}});
  // The extra pixel overlaps the unit below, painted earlier, so no seam shows between bands.
  canvas.fillRect({-w / 2, bandTop, w, c + 1}, band);
  const double surface = std::max(2.0, 0.08 * c);
  if (topmost) canvas.fillRect({-w / 2, bandTop, w, surface}, shade(base, 0.35));
  // The added 0.5 centres the mark in the band's painted height of c + 1.
  if (look.marks) paintUnitMark(canvas, colour, {0, bandTop + c / 2 + 0.5}, markSide(w, c));
}

}  // namespace

gfx::Color shade(gfx::Color colour, double f) {
  return colour.shaded(f);
}

gfx::Color shade(std::string_view hex, double f) {
  return shade(gfx::Color::hex(hex), f);
}

gfx::StrokeStyle lineOf(double width) {
  gfx::StrokeStyle style;
  style.width = width;
  return style;
}

double markSide(double w, double c) {
  // For w = 64 and c = 48 the height decides: 27.84 against 29.44. A negative c gives 0.
  return std::max(0.0, std::min(0.46 * w, 0.58 * c));
}

double unitHeight(double tw, double th) {
  // A tube 64 by 230.4 gives (230.4 - 38.4) / 4 = 48.
  return (th - 0.6 * tw) / 4;
}

void paintTube(gfx::Canvas& canvas, const TubeLook& look, gfx::Point at, double angle,
               const Tube& units, bool golden) {
  const double w = look.tw;
  const double h = look.th;
  // Written as negations so that NaN sizes are turned away too.
  if (!(w > 0) || !(h > 0)) return;
  const double c = unitHeight(w, h);
  gfx::CanvasSave turned(canvas);
  // Moving before rotating makes the tube turn about its bottom centre rather than the canvas
  // origin.
  canvas.translate(at.x, at.y);
  if (angle != 0) canvas.rotate(angle);

  glassPath(canvas, w, h);
  canvas.fill(kGlass);

  if (!units.empty()) {
    // Scoped to this block so the clip is gone before the outline and rim, which reach outside it.
    gfx::CanvasSave clipped(canvas);
    canvas.beginPath();
    canvas.roundRect({-w / 2 + 3, -h + 3, w - 6, h - 6},
                     {0.12 * w, 0.12 * w, w / 2 - 3, w / 2 - 3});
    canvas.clip();
    for (int i = 0; i < units.size(); ++i) {
      // Unit 0 rests 3 pixels above the bottom, level with the clip's inset; with c = 48 the band
      // tops are -51, -99, -147 and -195.
      const double bandTop = -3 - (i + 1) * c;
      if (look.balls)
        paintBall(canvas, look, units[i], bandTop, c);
      else
        paintLiquid(canvas, look, units[i], bandTop, c, i == units.size() - 1);
    }
  }

  // The path is built again because the clip and the units may have replaced it.
  glassPath(canvas, w, h);
  if (golden)
    canvas.stroke(look.golden, lineOf(3.5));
  else
    canvas.stroke(kOutline, lineOf(2.5));
  canvas.fillRect({-0.32 * w, -h + 0.4 * w, 0.1 * w, h - 1.1 * w}, kGlint);
  canvas.fillRect({-w / 2 - 3, -h - 2, w + 6, 5}, kRim);
}

}  // namespace pellora
