/*
 * Converts a look's hex colours, keeping the palette's order because liquid units refer to it by
 * index.
 */
#include "board/board_host.h"

namespace pellora {

BoardHost hostForLook(const Look& look) {
  BoardHost host;
  host.colors.reserve(look.colors.size());
  for (Hex hex : look.colors)
    host.colors.push_back(gfx::Color::hex(hex));
  host.bg = {gfx::Color::hex(look.bg[0]), gfx::Color::hex(look.bg[1])};
  return host;
}

}  // namespace pellora
