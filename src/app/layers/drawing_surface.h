// The drawing surface: the lowest sheet of the screen, where the world map and the board paint
// straight into the window's pixels, under the layers.
#pragma once

#include <string_view>

#include "gfx/color.h"

namespace pellora::app {

// What lies beneath the map and the board, where they leave anything uncovered.
inline constexpr gfx::Color kPageBackground = gfx::Color::rgb(0x13, 0x18, 0x24);
// The accessible name of the drawing surface, by which tests find it.
inline constexpr std::string_view kSurfaceLabel = "pellora board";

}  // namespace pellora::app
