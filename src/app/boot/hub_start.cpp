/*
 * Links the items equipped in the hub to the two colours of the board look. The start record
 * carries callbacks that write straight into the caller's board look, starting from the look's
 * defaults.
 */
#include "app/boot/hub_start.h"

#include "config/game_config.h"
#include "config/product.h"

namespace pellora::app {

namespace {
constexpr std::string_view kWhite = "#ffffff";
}

BoardLook defaultBoardLook(const Look& look) {
  return {std::string(look.board), std::string(kWhite)};
}

// The slot ids tested here must match those listed in makeHubStartRecord; an unmatched id changes
// nothing.
void applyToBoardLook(BoardLook& boardLook, const Look& look, std::string_view slot,
                      const std::optional<ItemColours>& item) {
  if (slot == "board") {
    boardLook.board = item ? item->deep : std::string(look.board);
  } else if (slot == "sparkle") {
    boardLook.glow = item ? item->accent : std::string(kWhite);
  }
}

HubStartRecord makeHubStartRecord(const Look& look, BoardLook& boardLook,
                                  std::function<bool()> inMapMode,
                                  std::function<void()> rebuildMapHud) {
  HubStartRecord record;
  record.game = std::string(gameConfig().game);
  record.title = std::string(gameConfig().title);
  record.version = std::string(product::kVersion);
  record.slots = {{"board", "Boards", "board"}, {"sparkle", "Sparkles", "sparkle"}};
  // Both are held by reference, so they must outlive the record and every copy of this callback.
  record.apply = [&boardLook, &look](std::string_view slot,
                                     const std::optional<ItemColours>& item) {
    applyToBoardLook(boardLook, look, slot, item);
  };
  record.onOpen = [] {};
  // The mode is asked when the hub closes, not when the record is made.
  record.onClose = [inMapMode = std::move(inMapMode), rebuild = std::move(rebuildMapHud)] {
    if (inMapMode()) rebuild();
  };
  return record;
}

}  // namespace pellora::app
