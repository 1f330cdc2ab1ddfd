/*
 * Draws one level's node: shadow, body, ring, number and, once finished, its stars. Comparing the
 * level with `top` gives a state, and that state decides the radius, the colours and how far the
 * node reaches downwards. Only the current node changes with time: its radius follows a sine of
 * the clock, which pulseStep() reduces to a few sizes so that each can be kept as a picture, while
 * nextPulseStep() tells when the next size is due. Nothing is remembered between calls.
 */
#include "game/map/node_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gfx/paint.h"

namespace pellora::map {
namespace {

using gfx::Color;

constexpr double kNodeRadius = 26;
constexpr double kCurrentRadius = 30;
constexpr double kPulse = 2;       // px either way
constexpr double kPulseSpeed = 4;  // radians per second
constexpr int kPulseSteps = 2;     // drawn sizes either way of the middle one
constexpr double kTenthScale = 1.15;
constexpr double kShadowDrop = 5;

constexpr double kRingInset = 2;
constexpr double kRingWidth = 3;
constexpr Color kShadow = Color::rgb(0, 0, 0, 0.28);
constexpr Color kRing = Color::rgb(255, 255, 255, 0.85);
constexpr Color kNumberOutline = Color::rgb(0, 0, 0, 0.25);
constexpr Color kLockedNumber = Color::rgb(255, 255, 255, 0.7);

constexpr double kStarSpread = 16;  // between star centres
constexpr double kStarBelow = 4;    // below the node's rim
constexpr double kStarLift = 4;     // the middle star stands this much higher
constexpr double kStarOuter = 8;
constexpr double kStarInner = 3.6;
constexpr double kStarEdge = 1.5;
constexpr Color kGoldFill = Color::rgb(0xff, 0xd2, 0x3a);
constexpr Color kGoldEdge = Color::rgb(0xb8, 0x78, 0x0a);
constexpr Color kDarkFill = Color::rgb(0, 0, 0, 0.35);
constexpr Color kDarkEdge = Color::rgb(255, 255, 255, 0.3);

gfx::StrokeStyle lineOf(double width) {
  gfx::StrokeStyle style;
  style.width = width;
  return style;
}

void circle(gfx::Canvas& canvas, double x, double y, double r) {
  canvas.beginPath();
  canvas.arc(x, y, r, 0, 2 * std::numbers::pi);
}

void star(gfx::Canvas& canvas, double cx, double cy, bool gold) {
  canvas.beginPath();
  // Ten corners 36 degrees apart, outer and inner in turn. The first is at -90 degrees, which
  // points up because y grows downwards.
  for (int k = 0; k < 10; ++k) {
    const double angle = (-90.0 + 36.0 * k) * std::numbers::pi / 180;
    const double radius = k % 2 == 0 ? kStarOuter : kStarInner;
    const double px = cx + radius * std::cos(angle);
    const double py = cy + radius * std::sin(angle);
    if (k == 0)
      canvas.moveTo(px, py);
    else
      canvas.lineTo(px, py);
  }
  canvas.closePath();
  canvas.fill(gold ? kGoldFill : kDarkFill);
  canvas.stroke(gold ? kGoldEdge : kDarkEdge, lineOf(kStarEdge));
}

// Every pixel a node of radius r centred at (x, y) covers: shadow, body, ring and number, and
// under a finished level its stars, with a margin for smoothed edges and for its picture
// being placed on whole device pixels.
gfx::Rect reachOfRadius(NodeState state, double r, double x, double y) {
  constexpr double kMargin = 3;
  // Stars need 4 + 8 + 1.5 = 13.5 px below the rim against the shadow's 5, so a finished node of
  // radius 26 gets a box 58 wide and 71.5 high.
  const double drop = state == NodeState::finished
                          ? std::max(kShadowDrop, kStarBelow + kStarOuter + kStarEdge)
                          : kShadowDrop;
  return {x - r - kMargin, y - r - kMargin, 2 * (r + kMargin), 2 * (r + kMargin) + drop};
}

}  // namespace

NodeState nodeState(int n, int top) {
  if (n == top) return NodeState::current;
  return n < top ? NodeState::finished : NodeState::locked;
}

// The current node swings between 28 and 32 px, or 32.2 and 36.8 with the tenth's scale; other
// nodes ignore `t`.
double nodeRadius(int n, int top, double t) {
  const double base = nodeState(n, top) == NodeState::current
                          ? kCurrentRadius + kPulse * std::sin(kPulseSpeed * t)
                          : kNodeRadius;
  return base * (isTenth(n) ? kTenthScale : 1);
}

// Rounds the pulse to an index from -2 to 2 and returns a time at which the sine has exactly that
// value, so that nodeRadius() gives the same size for every `t` of one step. Index 1 gives
// asin(0.5) / 4, about 0.131 s, and a radius of 31 before the tenth's scale. A time that is not
// finite gets the middle step.
PulseStep pulseStep(double t) {
  const double phase = std::sin(kPulseSpeed * t);
  const int index = std::isfinite(phase) ? static_cast<int>(std::lround(phase * kPulseSteps)) : 0;
  return {index, std::asin(static_cast<double>(index) / kPulseSteps) / kPulseSpeed};
}

double nextPulseStep(double t) {
  if (!std::isfinite(t)) return t;
  // The step changes where kPulseSteps sin(4 t) crosses a half: at the two angles of every half's
  // arc sine in one turn. The next crossing after the angle of t, a little past it so that the
  // rounding there has surely turned.
  constexpr double kTurn = 2 * std::numbers::pi;
  constexpr double kPast = 1e-4;  // seconds
  const auto inTurn = [](double angle) {
    const double a = std::fmod(angle, kTurn);
    return a < 0 ? a + kTurn : a;
  };
  const double now = inTurn(kPulseSpeed * t);
  double ahead = kTurn;
  // The edges are the sines -0.75, -0.25, 0.25 and 0.75. From t = 0 the nearest ahead is
  // asin(0.25), about 0.253 radians, so the step changes after some 0.063 s.
  for (int k = -kPulseSteps; k < kPulseSteps; ++k) {
    const double edge = std::asin((k + 0.5) / kPulseSteps);
    for (const double crossing : {edge, std::numbers::pi - edge}) {
      double d = inTurn(crossing) - now;
      // A crossing at this very angle counts as a whole turn away, so the result is always later
      // than `t`.
      if (d <= 0) d += kTurn;
      ahead = std::min(ahead, d);
    }
  }
  return t + ahead / kPulseSpeed + kPast;
}

// Takes the pulse at its largest, so one box holds the node at every moment and all its steps can
// share the same bounds. nodeReachAt() gives the tighter box of a single moment.
gfx::Rect nodeReach(int n, int top, double x, double y) {
  const double most =
      (nodeState(n, top) == NodeState::current ? kCurrentRadius + kPulse : kNodeRadius) *
      (isTenth(n) ? kTenthScale : 1);
  return reachOfRadius(nodeState(n, top), most, x, y);
}

gfx::Rect nodeReachAt(int n, int top, double x, double y, double t) {
  return reachOfRadius(nodeState(n, top), nodeRadius(n, top, t), x, y);
}

std::array<Color, 2> nodeColors(int n, int top) {
  switch (nodeState(n, top)) {
    case NodeState::current:
      return {Color::rgb(0xff, 0xe2, 0x7a), Color::rgb(0xf3, 0x9a, 0x1e)};
    case NodeState::finished:
      if (isTenth(n)) return {Color::rgb(0xff, 0x8a, 0xd8), Color::rgb(0xc2, 0x18, 0x7a)};
      return {Color::rgb(0x7f, 0xd3, 0xff), Color::rgb(0x2a, 0x78, 0xd6)};
    case NodeState::locked:
      break;
  }
  return {Color::rgb(0x8b, 0x93, 0xa7), Color::rgb(0x4b, 0x52, 0x66)};
}

void paintNode(gfx::Canvas& canvas, gfx::TextEngine& text, int n, int top, int stars, double x,
               double y, double t) {
  const NodeState state = nodeState(n, top);
  const double r = nodeRadius(n, top, t);

  circle(canvas, x, y + kShadowDrop, r);
  canvas.fill(kShadow);

  const auto [upper, lower] = nodeColors(n, top);
  circle(canvas, x, y, r);
  canvas.fill(gfx::Gradient::linear({x, y - r}, {x, y + r}, {{0, upper}, {1, lower}}));

  // The stroke is centred on its circle, so the ring runs from r - 3.5 to r - 0.5 and stays inside
  // the body.
  circle(canvas, x, y, r - kRingInset);
  canvas.stroke(kRing, lineOf(kRingWidth));

  gfx::TextStyle number;
  number.font.size = numberSize(n);
  number.font.weight = gfx::FontWeight::Bold;
  number.paint = {state == NodeState::locked ? kLockedNumber : Color::white(), kNumberOutline, 4};
  number.align = gfx::TextAlign::Center;
  number.baseline = gfx::TextBaseline::Middle;
  text.draw(canvas, std::to_string(n), {x, y + 1}, number);

  // Hangs the stars from the rim, so they move down with the larger radius of a tenth level.
  if (state == NodeState::finished) paintStars(canvas, x, y + r + kStarBelow, stars);
}

// Stars turn gold from the left: 2 gives gold, gold, dark. A count of 0 or less leaves all three
// dark, and one above 3 looks like 3.
void paintStars(gfx::Canvas& canvas, double x, double y, int gold) {
  for (int i = 0; i < 3; ++i)
    star(canvas, x + (i - 1) * kStarSpread, i == 1 ? y - kStarLift : y, i < gold);
}

}  // namespace pellora::map
