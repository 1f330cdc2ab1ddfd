// The action names the screens' buttons carry, with the argument each takes. One table in the
// game shell runs them (a row named by each constant); the screens only name them.
#pragma once

#include <array>
#include <string_view>

namespace pellora::game::screens::actions {

inline constexpr std::string_view kPlay = "play";          // the level card of `top`
inline constexpr std::string_view kGo = "go";              // level number: start it
inline constexpr std::string_view kDaily = "daily";        // the daily card
inline constexpr std::string_view kGoDaily = "godaily";    // start the daily level
inline constexpr std::string_view kClose = "close";        // back to the level, or the map
inline constexpr std::string_view kNext = "next";          // the next level's card
inline constexpr std::string_view kRetry = "retry";        // the same level again
inline constexpr std::string_view kPause = "pause";        // the pause card
inline constexpr std::string_view kMap = "map";            // back to the map
inline constexpr std::string_view kSettings = "settings";  // the settings card
inline constexpr std::string_view kHow = "how";            // the how-to card
inline constexpr std::string_view kToggle = "toggle";      // "sound", "music" or "marks": flip it
inline constexpr std::string_view kLooks = "looks";        // the looks chooser
inline constexpr std::string_view kSetLook = "setlook";    // look id: switch to that look
inline constexpr std::string_view kBoost = "boost";        // booster id: use one
inline constexpr std::string_view kShare = "share";        // share text (run by the hub)

// Every action above: the game shell's table has a row for each.
inline constexpr std::array kAll{kPlay,  kGo,      kDaily, kGoDaily,  kClose, kNext,
                                 kRetry, kPause,   kMap,   kSettings, kHow,   kToggle,
                                 kLooks, kSetLook, kBoost, kShare};

}  // namespace pellora::game::screens::actions
