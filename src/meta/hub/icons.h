// The hub's small drawn icons: the gem, the gift, the shopping bag and the tick.
#pragma once

#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace pellora::meta::icons {

void gem(gfx::Canvas& canvas, gfx::Rect box);   // a cut blue gem
void gift(gfx::Canvas& canvas, gfx::Rect box);  // a red box with a gold ribbon
void bag(gfx::Canvas& canvas, gfx::Rect box);   // a shopping bag with handles
void tick(gfx::Canvas& canvas, gfx::Rect box);  // a green tick in a circle

}  // namespace pellora::meta::icons
