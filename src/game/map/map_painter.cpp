#include "game/map/map_painter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "game/map/node_painter.h"
#include "gfx/paint.h"

namespace pellora::map {
namespace {

using gfx::Color;

constexpr double kPatchDrop = 12;  // the ground patch's centre below the node's
constexpr double kPatchRadiusX = 110;
constexpr double kPatchRadiusY = 26;
constexpr double kPatchAlpha = 0.35;
constexpr double kLabelDrop = 62;  // the world's name below the first node of its block
constexpr double kLabelSize = 18;
constexpr Color kLabel = Color::rgb(255, 255, 255, 0.85);
// The names stand on pale skies too: a soft dark shadow, a little below, in three widening
// strokes that darken toward the letters.
constexpr Color kLabelShadow = Color::rgb(16, 20, 48, 0.16);
constexpr double kLabelShadowDrop = 1.5;
constexpr std::array<double, 3> kLabelShadowWidths = {8, 5, 2};

constexpr Color kPath = Color::rgb(255, 255, 255, 0.55);
constexpr double kPathWidth = 10;
constexpr double kDash = 2;  // drawn, then kGap left out; round caps make each dash a dot
constexpr double kGap = 16;
constexpr int kDotTurns = 16;  // directions a dot's sprite is made in, over half a turn

// A sprite's name: a letter for the kind of piece, a number, and a mark after a colon.
std::string numberedKey(char kind, int number, char mark) {
  std::array<char, 24> text{};
  text[0] = kind;
  char* end = std::to_chars(text.data() + 1, text.data() + text.size() - 2, number).ptr;
  *end++ = ':';
  *end++ = mark;
  return std::string(text.data(), end);
}

// ---- Sky ----

// Solid rows, one run per colour the gradient takes: much cheaper than a gradient fill.
// Only the rows `clip` (device pixels) lets through: a frame that repaints a node's box fills
// a few.
void paintSkyRows(gfx::Canvas& canvas, const PixelGrid& grid, const gfx::Rect& clip, MapView view,
                  Color top, Color bottom) {
  const int firstRow =
      std::max({0, static_cast<int>(std::floor(grid.dy)), static_cast<int>(std::floor(clip.y))});
  const int endRow = std::min({canvas.pixelHeight(),
                               static_cast<int>(std::ceil(grid.dy + view.height * grid.ratio)),
                               static_cast<int>(std::ceil(clip.bottom()))});
  const double left = std::max(0.0, std::floor(grid.dx));
  const double right =
      std::min<double>(canvas.pixelWidth(), std::ceil(grid.dx + view.width * grid.ratio));
  if (endRow <= firstRow || right <= left) return;
  auto colourOfRow = [&](int row) {
    const double y = (row + 0.5 - grid.dy) / grid.ratio;
    return top.mixed(bottom, std::clamp(y / view.height, 0.0, 1.0));
  };
  gfx::CanvasSave saved(canvas);
  canvas.resetTransform();
  int runStart = firstRow;
  Color run = colourOfRow(firstRow);
  for (int row = firstRow + 1; row <= endRow; ++row) {
    const Color colour = row < endRow ? colourOfRow(row) : run;
    if (row < endRow && colour == run) continue;
    canvas.fillRect({left, double(runStart), right - left, double(row - runStart)}, run);
    runStart = row;
    run = colour;
  }
}

void paintSky(SpritePen& pen, MapView view, const World& world) {
  gfx::Canvas& canvas = pen.canvas();
  const std::optional<PixelGrid>& grid = pen.grid();
  const Color top = Color::hex(world.sky[0]);
  const Color bottom = Color::hex(world.sky[1]);
  if (grid) {
    paintSkyRows(canvas, *grid, pen.clip(), view, top, bottom);
    return;
  }
  canvas.fillRect({0, 0, view.width, view.height},
                  gfx::Gradient::linear({0, 0}, {0, view.height}, {{0, top}, {1, bottom}}));
}

// ---- Scenery: ground patches, props, world names ----

void paintPatch(SpritePen& pen, gfx::Point node, const World& world) {
  const gfx::Rect bounds{-kPatchRadiusX - 1, kPatchDrop - kPatchRadiusY - 1, 2 * kPatchRadiusX + 2,
                         2 * kPatchRadiusY + 2};
  std::string key = "g";
  key.append(world.ground);
  pen.piece(key, bounds, node, [&world](gfx::Canvas& c) {
    c.beginPath();
    c.ellipse(0, kPatchDrop, kPatchRadiusX, kPatchRadiusY);
    c.fill(Color::hex(world.ground).withAlpha(kPatchAlpha));
  });
}

// A prop's sprite is anchored at its bottom centre's column, on the node's row: it depends on
// the picture and its height (n mod 3) only.
void paintProp(SpritePen& pen, const MapScene& scene, int n, gfx::Point node, const World& world) {
  if (!scene.prop || world.props.empty()) return;
  const std::string_view name =
      world.props[static_cast<std::size_t>(propIndex(n, static_cast<int>(world.props.size())))];
  const gfx::Picture picture = scene.prop(name);
  if (picture.empty()) return;
  const PropBox box = propBox(n, node.x, node.y, picture.width(), picture.height());
  const gfx::Point anchor{box.x + box.width / 2, node.y};
  const gfx::Rect local{-box.width / 2, box.y - node.y, box.width, box.height};
  std::string key = "p";
  key.append(name).append(":").push_back(static_cast<char>('0' + n % 3));
  pen.piece(key, local.inflated(1), anchor, [&picture, local](gfx::Canvas& c) {
    c.drawPicture(picture, {local.x, local.y, local.width, local.height});
  });
}

// The world's name with its shadows, centred on its anchor, as one sprite: the text is shaped
// and measured only when the sprite is made.
void paintLabel(SpritePen& pen, gfx::TextEngine& text, const World& world, gfx::Point at) {
  gfx::TextStyle label;
  label.font.size = kLabelSize;
  label.font.weight = gfx::FontWeight::Bold;
  label.paint.fill = kLabel;
  label.align = gfx::TextAlign::Center;
  label.baseline = gfx::TextBaseline::Middle;
  // The shadows' widest stroke reaches half its width past the letters, a little lower; the
  // letters stay within a text size of the middle line.
  const double widest = kLabelShadowWidths.front();
  if (!pen.visible({0, at.y - 2 * kLabelSize, 2 * at.x, 4 * kLabelSize}))
    return;  // nothing of its line across the view shows: no need to measure it
  std::string key = "w";
  key.append(world.name);
  if (pen.cachedPiece(key, at)) return;
  const double halfWidth = text.measure(world.name, label.font).width / 2 + widest;
  const gfx::Rect bounds{-halfWidth, -kLabelSize - widest, 2 * halfWidth,
                         2 * (kLabelSize + widest)};
  pen.piece(key, bounds, at, [&](gfx::Canvas& c) {
    for (const double width : kLabelShadowWidths) {
      gfx::TextStyle shadow = label;
      shadow.paint = {kLabelShadow, kLabelShadow, width};
      text.draw(c, world.name, {0, kLabelShadowDrop}, shadow);
    }
    text.draw(c, world.name, {0, 0}, label);
  });
}

void paintScenery(SpritePen& pen, gfx::TextEngine& text, const MapScene& scene, LevelRange levels) {
  for (int n = levels.first; n <= levels.last; ++n) {
    const World& world = worldOf(n, scene.seed, scene.worlds);
    const gfx::Point node{nodeX(n, scene.view.width), nodeY(n, scene.view.height, scene.offset)};
    paintPatch(pen, node, world);
    paintProp(pen, scene, n, node, world);
    if (n % kLevelsPerWorld == 1)
      paintLabel(pen, text, world, {scene.view.width / 2, node.y + kLabelDrop});
  }
}

// ---- Path ----

gfx::StrokeStyle dotted() {
  gfx::StrokeStyle style;
  style.width = kPathWidth;
  style.cap = gfx::LineCap::Round;
  style.dash = {kDash, kGap};
  return style;
}

// One dash of the dotted line, turned `turn` sixteenths of half a turn, centred on (0, 0).
void paintDot(gfx::Canvas& c, int turn) {
  const double angle = turn * std::numbers::pi / kDotTurns;
  const double hx = std::cos(angle) * kDash / 2, hy = std::sin(angle) * kDash / 2;
  c.beginPath();
  c.moveTo(-hx, -hy);
  c.lineTo(hx, hy);
  gfx::StrokeStyle round;
  round.width = kPathWidth;
  round.cap = gfx::LineCap::Round;
  c.stroke(kPath, round);
}

// The dotted line through the nodes.
void paintPath(SpritePen& pen, const MapScene& scene, LevelRange levels) {
  std::vector<gfx::Point> points;
  points.reserve(static_cast<std::size_t>(levels.last - levels.first + 1));
  for (int n = levels.first; n <= levels.last; ++n)
    points.push_back({nodeX(n, scene.view.width), nodeY(n, scene.view.height, scene.offset)});
  if (!pen.grid()) {
    gfx::Canvas& canvas = pen.canvas();
    canvas.beginPath();
    canvas.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i)
      canvas.lineTo(points[i].x, points[i].y);
    canvas.stroke(kPath, dotted());
    return;
  }
  const gfx::Rect bounds{-kPathWidth / 2 - kDash, -kPathWidth / 2 - kDash, kPathWidth + 2 * kDash,
                         kPathWidth + 2 * kDash};
  for (const PathDot& dot : pathDots(points)) {
    const int turn =
        static_cast<int>(std::lround(dot.angle / std::numbers::pi * kDotTurns)) % kDotTurns;
    pen.piece(numberedKey('d', turn, '-'), bounds, dot.at,
              [turn](gfx::Canvas& c) { paintDot(c, turn); });
  }
}

// ---- Nodes ----

void paintNodes(SpritePen& pen, gfx::TextEngine& text, const MapScene& scene, LevelRange levels) {
  for (int n = levels.first; n <= levels.last; ++n) {
    const int stars = std::clamp(scene.starsOf ? scene.starsOf(n) : 0, 0, 3);
    const double x = nodeX(n, scene.view.width) + (n == scene.shaken ? scene.shakeDx : 0);
    const double y = nodeY(n, scene.view.height, scene.offset);
    const NodeState state = nodeState(n, scene.top);
    if (state == NodeState::current) {  // it pulses: one picture for each step of the pulse
      const PulseStep step = pulseStep(scene.time);
      pen.piece(numberedKey('c', n, static_cast<char>('a' + step.index + 8)),
                nodeReach(n, scene.top, 0, 0), {x, y},
                [&](gfx::Canvas& c) { paintNode(c, text, n, scene.top, stars, 0, 0, step.t); });
      continue;
    }
    const double r = nodeRadius(n, scene.top, scene.time);
    const gfx::Rect bounds{-r - 3, -r - 3, 2 * r + 6, 2 * r + 20};
    const std::string key =
        numberedKey('n', n, state == NodeState::finished ? static_cast<char>('0' + stars) : 'x');
    pen.piece(key, bounds, {x, y},
              [&](gfx::Canvas& c) { paintNode(c, text, n, scene.top, stars, 0, 0, scene.time); });
  }
}

}  // namespace

std::vector<PathDot> pathDots(std::span<const gfx::Point> points) {
  std::vector<PathDot> dots;
  constexpr double period = kDash + kGap;
  double along = 0;  // length of the line before this segment
  for (std::size_t i = 1; i < points.size(); ++i) {
    const gfx::Point a = points[i - 1], b = points[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (!(length > 0) || !std::isfinite(length)) continue;
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (angle < 0) angle += std::numbers::pi;
    if (angle >= std::numbers::pi) angle -= std::numbers::pi;
    // The first dash whose middle lies on this segment.
    double middle = std::ceil((along - kDash / 2) / period) * period + kDash / 2;
    for (; middle < along + length; middle += period) {
      const double f = (middle - along) / length;
      dots.push_back({{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)}, angle});
    }
    along += length;
  }
  return dots;
}

void paintMap(gfx::Canvas& canvas, gfx::TextEngine& text, SpriteCache& sprites,
              const MapScene& scene) {
  if (scene.worlds.empty()) return;
  SpritePen pen(canvas, sprites);
  const int reference = referenceLevel(scene.offset, scene.view.height);
  const LevelRange levels = drawnLevels(reference);
  paintSky(pen, scene.view, worldOf(reference, scene.seed, scene.worlds));
  paintScenery(pen, text, scene, levels);
  paintPath(pen, scene, levels);
  paintNodes(pen, text, scene, levels);
  sprites.endFrame(!pen.skippedAny());
}

}  // namespace pellora::map
