// The pieces every hub panel is made of: the shade and the panel frame, the header row, the
// call-to-action, small action buttons, links, secondary lines, the gem pill, tiles and the
// reward view. Sizes and colours are the hub's own look, the same in every panel.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/picture.h"
#include "meta/catalogue.h"
#include "meta/reward.h"
#include "ui/element.h"

namespace pellora::meta::panel {

// A tile's picture by its key ("motif:{season id}" or "item:{item id}") at a logical size,
// painted at the device pixel ratio; empty when the season or item is not found.
using TileSource = std::function<gfx::Picture(std::string_view key, double size)>;

[[nodiscard]] std::string seasonTileKey(std::string_view seasonId);
[[nodiscard]] std::string itemTileKey(std::string_view itemId);

enum class Width { Normal, Wide };  // 460 px, or 620 px for the season panel and the shop

// The panel area's content: the shade (#050812 at 60 %, a press on it closes the panel) with
// the panel centred: `width` at most (never wider than the window less 24 px), scrolling
// inside when taller than the window less 24 px; gradient #1c2440 to #131a30, 2 px border of
// white at 12 %, radius 22, 16 px inner margin, text #eef2ff, a large soft shadow.
[[nodiscard]] ui::Element shadedPanel(Width width, std::vector<ui::Element> contents);

// The header row: the title (22 px) filling the row, the gem pill and the close button
// ("×", 38 × 38, radius 12, accessible name "Close").
[[nodiscard]] ui::Element header(std::string title, long long gems);

// The gem icon and the count with "en-US" grouping on a dark pill (tooltip "Gems").
[[nodiscard]] ui::Element gemPill(long long gems);

// "1,234": thousands separated by commas.
[[nodiscard]] std::string enUs(long long n);

// The tag of a panel's main button, the one Enter presses.
inline constexpr std::string_view kMainTag = "main";

// The call-to-action: 50 px high, full width, radius 16, gold gradient, dark 18 px bold text.
// It is its panel's main button (tagged kMainTag).
[[nodiscard]] ui::Element callToAction(std::string text, ui::Action action);
// A small action button ("Claim", "Use", prices): 30 px high, radius 10, green gradient, dark
// green 13 px bold text.
[[nodiscard]] ui::Element smallButton(std::vector<ui::Element> contents, ui::Action action);
[[nodiscard]] ui::Element smallButton(std::string text, ui::Action action);
// The "Using" state of a small button: flat #ffd166.
[[nodiscard]] ui::Element usingButton(ui::Action action);
// A link: #9fd8ff, 14 px, underlined.
[[nodiscard]] ui::Element link(std::string text, ui::Action action);
// A secondary line: #aab4d8, 14 px, wrapping.
[[nodiscard]] ui::Element secondary(std::string text);

// A tile of `size` × `size` with rounded corners of `radius`.
[[nodiscard]] ui::Element tile(const TileSource& tiles, std::string key, double size,
                               double radius);

// A reward as panels show it: the gem icon and the amount (plain digits); an item's 56 × 56
// tile above its name (small, at most 84 px wide); nothing for an item not in the catalogue.
[[nodiscard]] ui::Element rewardView(const Reward& reward, const std::vector<CatalogueItem>& items,
                                     const TileSource& tiles);

// Icons drawn in a box of `size`: the gem, the gift, the bag, the tick.
[[nodiscard]] ui::Element gemIcon(double size);
[[nodiscard]] ui::Element giftIcon(double size);
[[nodiscard]] ui::Element bagIcon(double size);
[[nodiscard]] ui::Element tickIcon(double size);

}  // namespace pellora::meta::panel
