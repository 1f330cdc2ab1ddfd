// The record the game hands its hub when the hub starts, and the board look that the hub's
// equipped boards and sparkles set through it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {
struct Look;
}

namespace pellora::app {

// One kind of cosmetic item the game can wear.
struct HubSlot {
  std::string id;    // "board"
  std::string name;  // "Boards"
  std::string one;   // "board"
  bool operator==(const HubSlot&) const = default;
};

// The colours of an equipped item's palette that the game uses ("#rrggbb" each).
struct ItemColours {
  std::string deep;
  std::string accent;
};

struct HubStartRecord {
  std::string game;
  std::string title;
  std::string version;
  std::vector<HubSlot> slots;
  // Called by the hub for each equipped item of a slot, and with none when one is taken off.
  std::function<void(std::string_view slot, const std::optional<ItemColours>& item)> apply;
  std::function<void()> onOpen;
  std::function<void()> onClose;
};

// The two colours of the board look; the board drawing may tint with them.
struct BoardLook {
  std::string board;  // "#rrggbb"
  std::string glow;
  bool operator==(const BoardLook&) const = default;
};

// The board look of a look before anything is equipped: its board colour and white.
[[nodiscard]] BoardLook defaultBoardLook(const Look& look);

// What equipping (or, with none, taking off) an item of `slot` does to the board look: a board
// sets the board colour to the item's deep colour, a sparkle the glow to its accent colour;
// without an item each goes back to its default; other slots change nothing.
void applyToBoardLook(BoardLook& boardLook, const Look& look, std::string_view slot,
                      const std::optional<ItemColours>& item);

// The hub start record of this game. `apply` updates `boardLook`; `onClose` runs
// `rebuildMapHud` only when `inMapMode` says the map is showing.
[[nodiscard]] HubStartRecord makeHubStartRecord(const Look& look, BoardLook& boardLook,
                                                std::function<bool()> inMapMode,
                                                std::function<void()> rebuildMapHud);

}  // namespace pellora::app
