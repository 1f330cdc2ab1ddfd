/*
 * Paints a named motif as fills and strokes on a canvas. drawMotif saves the canvas state, moves
 * the origin to the motif's centre and passes control to the painter whose name matches. The
 * painters draw around (0, 0), with negative y upwards and lengths in multiples of s; some turn
 * the canvas as they go and rely on that save to undo it. starPath only builds a path, which its
 * callers then fill.
 */
#include "meta/art/motif.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pellora::meta {
namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Rect;
using gfx::StrokeStyle;

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

// drawMotif does not read this table but compares names itself, so a new motif needs an entry here
// as well as a branch there. With the branch alone, a tile would lack its faint copies, because
// drawFaintMotifs looks the name up here first.
constexpr std::array<std::string_view, 13> kMotifs{
    "snowflake", "firework", "crescent", "lantern", "blossom", "sun",     "leaf",
    "pumpkin",   "star",     "heart",    "gift",    "bat",     "confetti"};

StrokeStyle roundStroke(double width) {
  return StrokeStyle{width, gfx::LineCap::Round, gfx::LineJoin::Round};
}

void disc(Canvas& c, double x, double y, double r, Color colour) {
  c.beginPath();
  c.arc(x, y, r, 0, kTurn);
  c.fill(colour);
}

void filledEllipse(Canvas& c, double x, double y, double rx, double ry, Color colour) {
  c.beginPath();
  c.ellipse(x, y, rx, ry);
  c.fill(colour);
}

void filledRect(Canvas& c, double x, double y, double w, double h, Color colour) {
  c.beginPath();
  c.rect(Rect{x, y, w, h});
  c.fill(colour);
}

// Rays from radius r0 to r1 at angles k × step, one stroked path.
void rays(Canvas& c, int count, double step, double r0, double r1, Color colour, double width) {
  c.beginPath();
  for (int k = 0; k < count; ++k) {
    const double a = k * step;
    c.moveTo(std::cos(a) * r0, std::sin(a) * r0);
    c.lineTo(std::cos(a) * r1, std::sin(a) * r1);
  }
  c.stroke(colour, roundStroke(width));
}

void snowflake(Canvas& c, double s, Color a) {
  const StrokeStyle style = roundStroke(std::max(1.0, 0.14 * s));
  for (int arm = 0; arm < 6; ++arm) {
    // The turns add up, so each arm is drawn straight up on an already turned canvas, and six
    // steps of 60° make a full circle.
    c.rotate(kPi / 3);
    c.beginPath();
    c.moveTo(0, 0);
    c.lineTo(0, -s);
    c.moveTo(0, -0.55 * s);
    c.lineTo(-0.28 * s, -0.8 * s);
    c.moveTo(0, -0.55 * s);
    c.lineTo(0.28 * s, -0.8 * s);
    c.stroke(a, style);
  }
}

void firework(Canvas& c, double s, Color a, Color b) {
  rays(c, 12, kPi / 6, 0.3 * s, 0.85 * s, a, std::max(1.0, 0.1 * s));
  for (int k = 0; k < 12; ++k) {
    // 0.26 rad is about 15°, half the 30° between rays, so the dots sit in the gaps.
    const double angle = k * kPi / 6 + 0.26;
    disc(c, std::cos(angle) * s, std::sin(angle) * s, 0.09 * s, b);
  }
}

void crescent(Canvas& c, double s, Color a, Color b) {
  c.beginPath();
  c.arc(0, 0, 0.8 * s, 0, kTurn);
  // Jumps to where the second circle starts, at its angle 0: x = 0.35s + 0.66s = 1.01s. Without it
  // a line from the end of the first circle would join the path and change the filled shape.
  c.moveTo(0.35 * s + 0.66 * s, -0.18 * s);
  c.arcNegative(0.35 * s, -0.18 * s, 0.66 * s, kTurn, 0);
  c.fill(a, gfx::FillRule::EvenOdd);
  starPath(c, 0.55 * s, -0.45 * s, 0.26 * s);
  c.fill(b);
}

void lantern(Canvas& c, double s, Color a, Color b) {
  const double alpha = c.globalAlpha();
  // The glow scales the alpha in force instead of replacing it, so under a faint alpha of 0.18 it
  // is drawn at 0.063. The old value must be back before the solid parts are drawn.
  c.setGlobalAlpha(alpha * 0.35);
  disc(c, 0, 0.1 * s, 0.95 * s, b);
  c.setGlobalAlpha(alpha);
  c.beginPath();
  c.moveTo(0, -s);
  c.lineTo(0, -0.75 * s);
  c.stroke(a, roundStroke(std::max(1.0, 0.08 * s)));
  c.beginPath();
  c.moveTo(-0.3 * s, -0.75 * s);
  c.lineTo(0.3 * s, -0.75 * s);
  c.lineTo(0.42 * s, -0.55 * s);
  c.lineTo(-0.42 * s, -0.55 * s);
  c.closePath();
  c.fill(a);
  filledEllipse(c, 0, 0.05 * s, 0.42 * s, 0.58 * s, a);
  filledEllipse(c, 0, 0.05 * s, 0.2 * s, 0.36 * s, b);
  filledRect(c, -0.3 * s, 0.6 * s, 0.6 * s, 0.12 * s, a);
}

void blossom(Canvas& c, double s, Color a, Color b) {
  for (int petal = 0; petal < 5; ++petal) {
    c.rotate(kTurn / 5);
    filledEllipse(c, 0, -0.5 * s, 0.32 * s, 0.48 * s, a);
  }
  disc(c, 0, 0, 0.22 * s, b);
}

void sun(Canvas& c, double s, Color a, Color b) {
  rays(c, 10, kPi / 5, 0.62 * s, 0.95 * s, b, std::max(1.0, 0.12 * s));
  disc(c, 0, 0, 0.48 * s, a);
}

void leaf(Canvas& c, double s, Color a, Color b) {
  c.beginPath();
  c.moveTo(0, -s);
  c.bezierCurveTo(0.9 * s, -0.5 * s, 0.7 * s, 0.5 * s, 0, 0.8 * s);
  c.bezierCurveTo(-0.7 * s, 0.5 * s, -0.9 * s, -0.5 * s, 0, -s);
  c.closePath();
  c.fill(a);
  c.beginPath();
  c.moveTo(0, -0.8 * s);
  c.lineTo(0, s);
  c.moveTo(0, -0.1 * s);
  c.lineTo(0.35 * s, -0.4 * s);
  c.moveTo(0, 0.25 * s);
  c.lineTo(-0.35 * s, -0.05 * s);
  c.stroke(b, roundStroke(std::max(1.0, 0.08 * s)));
}

void pumpkin(Canvas& c, double s, Color a, Color b) {
  for (double x : {-0.42, 0.42, 0.0})
    filledEllipse(c, x * s, 0.1 * s, 0.48 * s, 0.68 * s, a);
  // The three lobes share one colour, so the grooves are what sets them apart.
  const StrokeStyle groove = roundStroke(std::max(1.0, 0.06 * s));
  for (double x : {-0.22, 0.22}) {
    c.beginPath();
    c.ellipse(x * s, 0.1 * s, 0.2 * s, 0.62 * s);
    c.stroke(Color::black().withAlpha(0.25), groove);
  }
  filledRect(c, -0.08 * s, -0.78 * s, 0.16 * s, 0.24 * s, Color::rgb(0x3a, 0x6b, 0x2a));
  for (double x : {-0.3, 0.3}) {
    // With three points, an inner ratio of 0.5 puts the in-between vertices exactly on the middle
    // of each side, so the eyes are plain triangles.
    starPath(c, x * s, 0, 0.14 * s, 3, 0.5);
    c.fill(b);
  }
  c.beginPath();
  c.moveTo(-0.4 * s, 0.32 * s);
  // The two curves share their end points; halfway they pass y = 0.47s and 0.39s, so the grin is
  // 0.08s thick there and tapers to the corners.
  c.quadraticCurveTo(0, 0.62 * s, 0.4 * s, 0.32 * s);
  c.quadraticCurveTo(0, 0.46 * s, -0.4 * s, 0.32 * s);
  c.closePath();
  c.fill(b);
}

void star(Canvas& c, double s, Color a, Color b) {
  starPath(c, 0, 0, s);
  c.fill(a);
  starPath(c, 0, 0, 0.4 * s);
  c.fill(b);
}

void heart(Canvas& c, double s, Color a) {
  c.beginPath();
  c.moveTo(0, 0.85 * s);
  c.bezierCurveTo(-1.2 * s, 0, -0.6 * s, -0.95 * s, 0, -0.35 * s);
  c.bezierCurveTo(0.6 * s, -0.95 * s, 1.2 * s, 0, 0, 0.85 * s);
  c.closePath();
  c.fill(a);
}

void gift(Canvas& c, double s, Color a, Color b) {
  filledRect(c, -0.75 * s, -0.35 * s, 1.5 * s, 1.1 * s, a);
  filledRect(c, -0.12 * s, -0.35 * s, 0.24 * s, 1.1 * s, b);
  filledRect(c, -0.75 * s, -0.05 * s, 1.5 * s, 0.22 * s, b);
  c.beginPath();
  c.ellipse(-0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, -0.5);
  c.closePath();
  // The start of the right loop, its long radius turned by 0.5 rad: about (0.47s, -0.38s). Moving
  // there first keeps a line from joining the two loops.
  c.moveTo(0.25 * s + 0.25 * s * std::cos(0.5), -0.5 * s + 0.25 * s * std::sin(0.5));
  c.ellipse(0.25 * s, -0.5 * s, 0.25 * s, 0.15 * s, 0.5);
  c.closePath();
  c.fill(b);
}

void bat(Canvas& c, double s, Color a) {
  // Each row is a control point and an end point in units of s. The last row ends at (0, -0.2),
  // where the path starts, so the outline meets itself.
  static constexpr double kCurves[7][4] = {
      {-0.4, -0.6, -1, -0.3}, {-0.75, -0.1, -0.8, 0.2}, {-0.5, 0, -0.3, 0.25}, {0, 0.1, 0.3, 0.25},
      {0.5, 0, 0.8, 0.2},     {0.75, -0.1, 1, -0.3},    {0.4, -0.6, 0, -0.2}};
  c.beginPath();
  c.moveTo(0, -0.2 * s);
  for (const auto& q : kCurves)
    c.quadraticCurveTo(q[0] * s, q[1] * s, q[2] * s, q[3] * s);
  c.closePath();
  c.fill(a);
}

}  // namespace

std::span<const std::string_view> motifNames() {
  return kMotifs;
}

void starPath(gfx::Canvas& canvas, double cx, double cy, double r, int points, double inner) {
  canvas.beginPath();
  // A count of zero or less gives no vertices, so the division by points below never runs with
  // zero.
  const int vertices = 2 * std::max(points, 0);
  for (int k = 0; k < vertices; ++k) {
    // Vertices are half a point apart: 36° for five points, with even k on the outer radius and
    // odd k on the inner one.
    const double angle = -kPi / 2 + k * kPi / points;
    const double radius = k % 2 == 0 ? r : r * inner;
    const double x = cx + std::cos(angle) * radius;
    const double y = cy + std::sin(angle) * radius;
    if (k == 0)
      canvas.moveTo(x, y);
    else
      canvas.lineTo(x, y);
  }
  canvas.closePath();
}

void drawMotif(gfx::Canvas& canvas, std::string_view motif, double x, double y, double s,
               gfx::Color a, std::optional<gfx::Color> b) {
  const Color second = b.value_or(a);
  gfx::CanvasSave saved(canvas);
  canvas.translate(x, y);
  if (motif == "snowflake")
    snowflake(canvas, s, a);
  else if (motif == "firework")
    firework(canvas, s, a, second);
  else if (motif == "crescent")
    crescent(canvas, s, a, second);
  else if (motif == "lantern")
    lantern(canvas, s, a, second);
  else if (motif == "blossom")
    blossom(canvas, s, a, second);
  else if (motif == "sun")
    sun(canvas, s, a, second);
  else if (motif == "leaf")
    leaf(canvas, s, a, second);
  else if (motif == "pumpkin")
    pumpkin(canvas, s, a, second);
  else if (motif == "star")
    star(canvas, s, a, second);
  else if (motif == "heart")
    heart(canvas, s, a);
  else if (motif == "gift")
    gift(canvas, s, a, second);
  else if (motif == "bat")
    bat(canvas, s, a);
  else if (motif == "confetti")
    filledRect(canvas, -0.5 * s, -0.25 * s, s, 0.5 * s, a);
  canvas.beginPath();  // the next drawing starts from an empty path
}

}  // namespace pellora::meta
