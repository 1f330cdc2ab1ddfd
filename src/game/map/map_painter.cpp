#include "game/map/map_painter.h"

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
constexpr Color kPath = Color::rgb(255, 255, 255, 0.55);

void paintSky(gfx::Canvas& canvas, const MapScene& scene, const World& world) {
  const Color top = Color::hex(world.sky[0]);
  const Color bottom = Color::hex(world.sky[1]);
  canvas.fillRect({0, 0, scene.view.width, scene.view.height},
                  gfx::Gradient::linear({0, 0}, {0, scene.view.height}, {{0, top}, {1, bottom}}));
}

void paintScenery(gfx::Canvas& canvas, gfx::TextEngine& text, const MapScene& scene,
                  LevelRange levels) {
  gfx::TextStyle label;
  label.font.size = kLabelSize;
  label.font.weight = gfx::FontWeight::Bold;
  label.paint.fill = kLabel;
  label.align = gfx::TextAlign::Center;
  label.baseline = gfx::TextBaseline::Middle;
  for (int n = levels.first; n <= levels.last; ++n) {
    const World& world = worldOf(n, scene.seed, scene.worlds);
    const double x = nodeX(n, scene.view.width);
    const double y = nodeY(n, scene.view.height, scene.offset);

    canvas.beginPath();
    canvas.ellipse(x, y + kPatchDrop, kPatchRadiusX, kPatchRadiusY);
    canvas.fill(Color::hex(world.ground).withAlpha(kPatchAlpha));

    if (scene.prop && !world.props.empty()) {
      const std::string_view name =
          world.props[static_cast<std::size_t>(propIndex(n, static_cast<int>(world.props.size())))];
      const gfx::Picture picture = scene.prop(name);
      if (!picture.empty()) {
        const PropBox box = propBox(n, x, y, picture.width(), picture.height());
        canvas.drawPicture(picture, {box.x, box.y, box.width, box.height});
      }
    }

    if (n % kLevelsPerWorld == 1)
      text.draw(canvas, world.name, {scene.view.width / 2, y + kLabelDrop}, label);
  }
}

void paintPath(gfx::Canvas& canvas, const MapScene& scene, LevelRange levels) {
  canvas.beginPath();
  for (int n = levels.first; n <= levels.last; ++n) {
    const double x = nodeX(n, scene.view.width);
    const double y = nodeY(n, scene.view.height, scene.offset);
    if (n == levels.first)
      canvas.moveTo(x, y);
    else
      canvas.lineTo(x, y);
  }
  gfx::StrokeStyle dots;
  dots.width = 10;
  dots.cap = gfx::LineCap::Round;
  dots.dash = {2, 16};  // round caps turn each short dash into a dot
  canvas.stroke(kPath, dots);
}

}  // namespace

void paintMap(gfx::Canvas& canvas, gfx::TextEngine& text, const MapScene& scene) {
  if (scene.worlds.empty()) return;
  const int reference = referenceLevel(scene.offset, scene.view.height);
  const LevelRange levels = drawnLevels(reference);
  paintSky(canvas, scene, worldOf(reference, scene.seed, scene.worlds));
  paintScenery(canvas, text, scene, levels);
  paintPath(canvas, scene, levels);
  for (int n = levels.first; n <= levels.last; ++n) {
    const int stars = scene.starsOf ? scene.starsOf(n) : 0;
    paintNode(canvas, text, n, scene.top, stars, nodeX(n, scene.view.width),
              nodeY(n, scene.view.height, scene.offset), scene.time);
  }
}

}  // namespace pellora::map
