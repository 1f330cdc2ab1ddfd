// GameConfig: the game's constant configuration, the three looks, the worlds of the map,
// the boosters and the how-to-play lines; and which look is current.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/audience.h"
#include "core/level.h"

namespace pellora {

using Hex = std::string_view;  // "#rrggbb"

// One variant of the game with its own levels, difficulty, palette, art and save record.
struct Look {
  std::string_view id;    // also its art folder and part of its save key
  std::string_view name;  // shown to the player
  Audience audience;
  int seed;               // the generator's salt; also offsets the worlds on the map
  std::string_view noun;  // "{noun} rush!"
  std::span<const Hex> colors;
  std::array<Hex, 2> bg;  // play screen gradient, top and bottom
  Hex board;
  bool balls = false;  // units drawn as animal pictures
};

// A themed world of the map, 20 levels each.
struct World {
  std::string_view name;
  std::array<Hex, 2> sky;  // top, bottom
  Hex ground;
  std::span<const std::string_view> props;  // "art/map/{prop}.webp", picked by index
};

struct Booster {
  std::string_view id;
  std::string_view icon;
  int start;  // stock of a new save record
  int every;  // one more when a level that is a multiple of this is first finished
};

struct GameConfig {
  std::string_view game;  // the game id used in storage keys
  std::string_view title;
  std::string_view subtitle;
  std::span<const World> worlds;
  std::span<const Look> variants;  // the first is the default
};

inline constexpr int kLevelsPerWorld = 20;

[[nodiscard]] const GameConfig& gameConfig();
[[nodiscard]] std::span<const Booster> boosters();

// "Easy", "Normal", "Hard"
[[nodiscard]] std::string_view audienceLabel(Audience audience);

// The look whose id is `stored`; the first look when nothing is stored, nothing matches or
// the store could not be read (pass none for both).
[[nodiscard]] const Look& resolveLook(std::optional<std::string_view> stored);

[[nodiscard]] const Look* findLook(std::string_view id);

// "{game}.save.v1" for the first look of the configuration (or any look of one without a
// table of looks), "{game}.{id}.save.v1" for the others: "pellora.save.v1",
// "pellora.balls.save.v1".
[[nodiscard]] std::string saveKey(const Look& look, const GameConfig& config = gameConfig());

inline constexpr std::string_view kVariantKey = "pellora.variant";

// The four how-to-play lines, the first speaking of balls or of pouring.
[[nodiscard]] std::array<std::string_view, 4> howToPlay(bool balls);

// "Sort {need} colours"
[[nodiscard]] std::string goalText(const Goal& goal);

inline constexpr std::string_view kMoveWord = "moves";

// "{noun} rush!"
[[nodiscard]] std::string rushWord(const Look& look);

}  // namespace pellora
