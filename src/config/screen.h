// The screen's shared facts, read alike by the boot, the game shell and the hub: which screen
// the drawing surface shows, the bands kept free above and below the board, and the stacking
// orders of the layers laid over the surface.
#pragma once

#include <string_view>

namespace pellora {

// What the drawing surface shows: the world map or a level in play.
enum class Mode { map, play };

[[nodiscard]] constexpr std::string_view modeName(Mode mode) {
  return mode == Mode::map ? "map" : "play";
}

// Logical pixels kept free above the board for the play HUD and below it for the booster row.
inline constexpr double kTopBand = 134;
inline constexpr double kBottomBand = 84;

// Stacking orders of the game's layers: higher is drawn later and offered input first. The
// drawing surface lies below them all.
namespace stacking {
inline constexpr int kHud = 5;
inline constexpr int kCards = 10;       // while no card is up
inline constexpr int kCardsShown = 20;  // while a card is up
inline constexpr int kParticles = 12;
inline constexpr int kHubPanel = 30;
inline constexpr int kToasts = 40;
inline constexpr int kSplash = 50;
inline constexpr int kNotice = 60;
}  // namespace stacking

}  // namespace pellora
