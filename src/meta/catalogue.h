// The cosmetics catalogue: every look and effect the meta layer knows, built from the seasons
// of the file in use and four shop themes. It is never stored; a newer seasons file brings its
// items with it. Also the palettes derived for night and golden items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/palette.h"
#include "meta/seasons_file.h"

namespace pellora::meta {

// A place of the game that takes a look: `id` "board", `name` "Boards", `one` "board".
struct Slot {
  std::string id;
  std::string name;  // plural heading
  std::string one;   // the word used in item names
};

// The slots this game hands the meta layer, in its order: board, then sparkle.
[[nodiscard]] const std::vector<Slot>& gameSlots();

struct CatalogueItem {
  std::string id;    // e.g. "winter-board-night", "fx-eid-gold", "candy-sparkle"
  std::string slot;  // a game slot's id, or "fx" for effects
  std::string name;  // display name
  Palette palette;
  std::string motif;
  std::string style;                  // "season", "night", "deluxe" or "shop"
  std::optional<std::string> season;  // the season's id; none for shop themes
  std::optional<long long> gems;      // shop price; none for deluxe items (track only)
  std::optional<std::string> note;    // shop card line while not owned
};

// One theme of the shop, sold for every slot.
struct ShopTheme {
  std::string id;
  std::string name;
  std::string motif;
  long long gems = 0;
  Palette palette;
};

inline constexpr std::string_view kGoldBase = "#e0a225";
inline constexpr std::string_view kGoldAccent = "#ffe48a";
inline constexpr long long kSeasonLookGems = 350;
inline constexpr long long kSeasonEffectGems = 250;

// aurora, candy, midnight, ember, in the shop's order.
[[nodiscard]] const std::vector<ShopTheme>& shopThemes();

// For each season in file order: per slot its season, night and deluxe look, then its season
// effect and golden effect; then every shop theme per slot. 80 items for the built-in file.
[[nodiscard]] std::vector<CatalogueItem> buildCatalogue(const std::vector<Slot>& slots,
                                                        const std::vector<Season>& seasons);

// The first item with the id; none when there is none (an owned item of a dropped season).
[[nodiscard]] const CatalogueItem* findItem(const std::vector<CatalogueItem>& items,
                                            std::string_view id);

// The night version of a palette: base = deep, deep = "#05060c", light = base; accent and
// glow kept.
[[nodiscard]] Palette nightPalette(const Palette& p);

// The palette with the gold accent (deluxe looks).
[[nodiscard]] Palette deluxePalette(const Palette& p);

// The palette with the gold base and gold accent (golden effects).
[[nodiscard]] Palette goldenPalette(const Palette& p);

}  // namespace pellora::meta
