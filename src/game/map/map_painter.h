// Drawing one frame of the world map: the sky of the world in view, a patch of ground, a prop
// and (every 20 levels) the world's name beside each drawn level, the dotted path, the nodes.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "config/game_config.h"
#include "game/map/map_geometry.h"
#include "game/map/map_sprites.h"
#include "gfx/canvas.h"
#include "gfx/picture.h"
#include "gfx/text.h"

namespace pellora::map {

// Everything one frame shows.
struct MapScene {
  MapView view;
  double offset = 0;
  int top = 1;
  std::function<int(int level)> starsOf;  // none: no stars earned
  int seed = 0;
  std::span<const World> worlds;  // empty: nothing is drawn
  // The prop picture of a name; empty (left out) while it has not loaded. None: no props.
  std::function<gfx::Picture(std::string_view name)> prop;
  double time = 0;     // clock seconds, for the current node's pulse
  int shaken = 0;      // the level whose node shakes (a tap on a locked node); 0: none
  double shakeDx = 0;  // how far it stands from its place this frame
};

// One dot of the dotted path: the middle of a 2 px dash and the direction of its segment.
struct PathDot {
  gfx::Point at;
  double angle = 0;  // radians, 0 to π: a dot looks the same both ways
};
// The dots of a dotted line through `points`: a dash every 18 px along the whole line from its
// start, as a dashed stroke lays them, continuing across the corners.
[[nodiscard]] std::vector<PathDot> pathDots(std::span<const gfx::Point> points);

// Draws the scene over the whole view, in the canvas' logical pixels. Pieces that look the same
// from frame to frame come from `sprites` when the canvas' transform is a plain scale; the
// current node, which pulses, and the world names (over a soft shadow) are drawn afresh.
void paintMap(gfx::Canvas& canvas, gfx::TextEngine& text, SpriteCache& sprites,
              const MapScene& scene);

}  // namespace pellora::map
