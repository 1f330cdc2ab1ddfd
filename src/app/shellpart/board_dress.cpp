/*
 * Passes on to the board only those colours that differ from the look's own defaults.
 */
#include "app/shellpart/board_dress.h"

#include "config/game_config.h"

namespace pellora::app {

void dressWithBoardLook(BoardHost& host, const BoardLook& boardLook, const Look& look) {
  const BoardLook own = defaultBoardLook(look);
  // Cleared first, so nothing stays behind from an earlier look.
  host.plate.reset();
  host.sparkle.reset();
  if (boardLook.board != own.board) host.plate = gfx::Color::parse(boardLook.board);
  if (boardLook.glow != own.glow) host.sparkle = gfx::Color::parse(boardLook.glow);
}

}  // namespace pellora::app
