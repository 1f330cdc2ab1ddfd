// Drawing one frame of the world map: the sky of the world in view, a patch of ground, a prop
// and (every 20 levels) the world's name beside each drawn level, the dotted path, the nodes.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "app/config/game_config.h"
#include "game/map/map_geometry.h"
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
  double time = 0;  // clock seconds, for the current node's pulse
};

// Draws the scene over the whole view, in the canvas' logical pixels.
void paintMap(gfx::Canvas& canvas, gfx::TextEngine& text, const MapScene& scene);

}  // namespace pellora::map
