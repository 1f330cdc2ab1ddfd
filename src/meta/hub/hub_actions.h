// The action identifiers of the hub's buttons, with the argument each takes. The hub's click
// handler runs them through one table (hub.cpp). Buttons of the hub that stand in the game's
// own layers (the menu bar in the map HUD, the results-card additions) carry the same names
// behind the hub's mark, so the game hands them on to the hub instead of running its own
// action of the same name ("daily", "close").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/element.h"

namespace pellora::meta::actions {

inline constexpr std::string_view kSeason = "season";         // the season panel
inline constexpr std::string_view kShop = "shop";             // the shop panel
inline constexpr std::string_view kDaily = "daily";           // the daily gift panel
inline constexpr std::string_view kClose = "close";           // close the panel
inline constexpr std::string_view kClaim = "claim";           // "{tier}:f" or "{tier}:p"
inline constexpr std::string_view kClaimAll = "claim-all";    // every claimable reward
inline constexpr std::string_view kTakeDaily = "take-daily";  // claim today's gift
inline constexpr std::string_view kEquip = "equip";           // item id: put it in use
inline constexpr std::string_view kUnequip = "unequip";       // slot: take its item off
inline constexpr std::string_view kFx = "fx";                 // "auto" or "off"
inline constexpr std::string_view kTab = "tab";               // shop tab id
inline constexpr std::string_view kBuy = "buy";               // item id
inline constexpr std::string_view kShare = "share";           // share text
inline constexpr std::string_view kGame = "game";             // another game's id
inline constexpr std::string_view kMakeKey = "makekey";       // the player key's operations
inline constexpr std::string_view kCopyKey = "copykey";
inline constexpr std::string_view kUseKey = "usekey";

// Every action above: the hub's table has a row for each and no other.
inline constexpr std::array kAll{kSeason,    kShop,  kDaily,   kClose,   kClaim, kClaimAll,
                                 kTakeDaily, kEquip, kUnequip, kFx,      kTab,   kBuy,
                                 kShare,     kGame,  kMakeKey, kCopyKey, kUseKey};

// The mark in front of every hub action name.
inline constexpr std::string_view kMark = "hub:";

// The action a hub button carries: the identifier behind the hub's mark.
[[nodiscard]] inline ui::Action act(std::string_view id, std::string_view argument = {}) {
  return ui::Action{std::string(kMark) + std::string(id), std::string(argument)};
}

// The identifier of a hub action ("claim" for "hub:claim"); empty for any other action.
[[nodiscard]] inline std::string_view hubId(std::string_view name) {
  return name.starts_with(kMark) ? name.substr(kMark.size()) : std::string_view{};
}

}  // namespace pellora::meta::actions
