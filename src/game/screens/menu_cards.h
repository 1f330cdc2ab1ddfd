// The cards around play: pause, settings, how to play and the looks chooser.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/game_config.h"
#include "game/progress/save_record.h"
#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

// "Paused": "Keep playing" (close), "Start again" (retry, or godaily on the daily level) and
// "Back to map" (map).
[[nodiscard]] ui::Element pauseCard(const ScreenContext& ctx, bool daily);

struct SettingsCardModel {
  std::string title;    // the game's title, "pellora"
  std::string version;  // "0.3.2"
  bool sound = true;
  bool music = true;
  bool marks = false;  // colour marks on the units
  bool operator==(const SettingsCardModel&) const = default;
};

// The game's own version, as the settings card and the hub give it.
[[nodiscard]] std::string_view gameVersion();

// The model from the configuration's title, the game's version and the record's switches.
[[nodiscard]] SettingsCardModel settingsCardModel(const GameConfig& config,
                                                  const Settings& settings);

// "Settings": the "Sound effects" and "Music" switches (toggle sound / music), below them our
// own "Colour marks" switch (toggle marks), the version line, "How to play" (how) and "Close"
// (close).
[[nodiscard]] ui::Element settingsCard(const ScreenContext& ctx, const SettingsCardModel& model);

// Our own line about the keys, set apart below the lines of play.
inline constexpr std::string_view kKeysLine =
    "On a keyboard: 1–9 and 0 pick tubes (or the arrows and Enter), Ctrl+Z undoes, Ctrl+T adds "
    "a tube, Esc pauses, Tab moves between buttons.";

// "How to play": one left-aligned paragraph per line, the keys line (kKeysLine, tagged
// "keys") and "Close".
[[nodiscard]] ui::Element howToCard(const ScreenContext& ctx,
                                    std::span<const std::string_view> lines);

struct LookTile {
  std::string id;    // its art folder and the argument of `setlook`
  std::string name;  // "Water"
  Audience audience = Audience::teen;
  bool current = false;
  bool operator==(const LookTile&) const = default;
};

// The tiles of every look in the configuration's order, the look `currentId` marked.
[[nodiscard]] std::vector<LookTile> lookTiles(std::span<const Look> looks,
                                              std::string_view currentId);

// "Easy · for kids", "Normal", "Hard".
[[nodiscard]] std::string audienceLine(Audience audience);

// "Choose a look", its line, the tiles two to a row (scrolling past 60 % of the window's
// height), each with its two preview pictures, name and audience (setlook id), and "Close".
[[nodiscard]] ui::Element looksCard(const ScreenContext& ctx, std::span<const LookTile> tiles);

}  // namespace pellora::game::screens
