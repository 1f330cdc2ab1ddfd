// The board look on the play screen: an equipped board puts a plate of its colour behind the
// tubes, an equipped sparkle colours the sparks and the outline of completed tubes. With
// nothing equipped the board keeps the look's own colours.
#pragma once

#include "app/boot/hub_start.h"
#include "board/board_host.h"

namespace pellora::app {

// Sets `host.plate` when the board colour is not the look's own and `host.sparkle` when the
// glow is not white; a colour that does not read as "#rrggbb" leaves the look's own.
void dressWithBoardLook(BoardHost& host, const BoardLook& boardLook, const Look& look);

}  // namespace pellora::app
