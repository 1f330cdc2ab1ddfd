/*
 * Holds the game's settings as constexpr tables and answers lookups on them. gameConfig gathers
 * the worlds and looks as spans over arrays in this namespace, so the references and pointers
 * handed out stay valid for the whole run. A stored look id goes through resolveLook, which falls
 * back to the first look, while saveKey turns a look into its storage key. The remaining functions
 * build short texts for the player from a look, a goal or an audience.
 */
#include "config/game_config.h"

namespace pellora {
namespace {

constexpr std::array<Hex, 12> kTwelveColours{
    "#ff4d5e", "#ff9a2e", "#ffd23a", "#a6e22e", "#2fbf5f", "#1fc7b6",
    "#39c0ff", "#3a6dff", "#8a4dff", "#ff6fd0", "#a0623a", "#9aa3b5",
};
// Six entries match the kids' mostColours, as twelve do for teen and adult; a higher cap needs a
// longer palette for each colour to keep its own.
constexpr std::array<Hex, 6> kSixColours{
    "#ffd23a", "#38d16b", "#ff8fc8", "#3aa0ff", "#ff4d5e", "#f2f2f2",
};

// Order matters: the first look is resolveLook's fallback and the one whose save key carries no
// id, so moving another to the front changes both.
constexpr std::array<Look, 3> kLooks{{
    {"sort",
     "Water",
     Audience::teen,
     121,
     "Colour",
     kTwelveColours,
     {"#1b3a6b", "#0a1730"},
     "#13284d",
     false},
    {"balls",
     "Animal balls",
     Audience::kids,
     131,
     "Ball",
     kSixColours,
     {"#7ad3ff", "#2f8be0"},
     "#2a6fbf",
     true},
    {"potion",
     "Potions",
     Audience::adult,
     141,
     "Potion",
     kTwelveColours,
     {"#3a1450", "#12051c"},
     "#2a0f3a",
     false},
}};

constexpr std::array<std::string_view, 7> kMeadowProps{
    "tree", "bush1", "treeSmall_green1", "house1", "bushAlt2", "treePine", "houseSmall1"};
constexpr std::array<std::string_view, 6> kAutumnProps{"treeOrange",        "bushOrange1",
                                                       "treePineOrange",    "treeLongOrange",
                                                       "treeSmall_orange2", "houseAlt1"};
constexpr std::array<std::string_view, 6> kSnowProps{
    "treeSnow", "treePineSnow", "treeFrozen", "treeLongSnow", "treePineFrozen", "houseSmallAlt1"};
constexpr std::array<std::string_view, 6> kDesertProps{"cactus1",  "cactus2", "pyramid",
                                                       "treePalm", "cactus3", "pyramidMayan"};
constexpr std::array<std::string_view, 6> kCastleProps{"castleSmall", "tower",    "castleWall",
                                                       "towerSmall",  "towerAlt", "castleSmallAlt"};
constexpr std::array<std::string_view, 6> kNightProps{"house2",   "houseAlt2",   "treePine",
                                                      "moonFull", "houseSmall2", "fenceIron"};

constexpr std::array<World, 6> kWorlds{{
    {"Green Meadow", {"#7fd6ff", "#c9f2ff"}, "#3fbf5f", kMeadowProps},
    {"Autumn Woods", {"#ffb36b", "#ffe2b8"}, "#d9822b", kAutumnProps},
    {"Snow Peaks", {"#9fc4ff", "#eef6ff"}, "#dfeeff", kSnowProps},
    {"Sun Desert", {"#ffcf7a", "#fff1cf"}, "#e8b85a", kDesertProps},
    {"Royal Castle", {"#6a6cff", "#c7c9ff"}, "#8a8fd9", kCastleProps},
    {"Night Village", {"#1d2350", "#4a4f9a"}, "#3a3f7a", kNightProps},
}};

// U+FE0F after the arrow asks for its emoji form rather than the plain text glyph.
constexpr std::array<Booster, 2> kBoosters{{
    {"undo", "\u21A9\uFE0F", 5, 3},
    {"tube", "\U0001F9EA", 2, 10},
}};

constexpr GameConfig kConfig{"pellora", "pellora", "Sort Puzzle", kWorlds, kLooks};

}  // namespace

const GameConfig& gameConfig() {
  return kConfig;
}

std::span<const Booster> boosters() {
  return kBoosters;
}

std::string_view audienceLabel(Audience audience) {
  switch (audience) {
    case Audience::kids:
      return "Easy";
    case Audience::teen:
      return "Normal";
    case Audience::adult:
      return "Hard";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new one is not handled.
  return "Normal";
}

// Compares ids exactly, case included: "balls" is found, "Balls" gives null.
const Look* findLook(std::string_view id) {
  for (const Look& look : kLooks)
    if (look.id == id) return &look;
  return nullptr;
}

const Look& resolveLook(std::optional<std::string_view> stored) {
  if (stored)
    if (const Look* look = findLook(*stored)) return *look;
  return kLooks.front();
}

// With the built-in config, "sort" gives "pellora.save.v1" and "potion" gives
// "pellora.potion.save.v1". Changing a later look's id moves it to a new key, away from records
// stored under the old one.
std::string saveKey(const Look& look, const GameConfig& config) {
  const std::string game(config.game);
  if (config.variants.empty() || look.id == config.variants.front().id) return game + ".save.v1";
  return game + "." + std::string(look.id) + ".save.v1";
}

// Only the first line depends on `balls`; the 4 in the third is plain text and does not follow
// kTubeCapacity.
std::array<std::string_view, 4> howToPlay(bool balls) {
  return {balls ? "Tap a tube, then tap another tube to move the top ball."
                : "Tap a tube, then tap another tube to pour.",
          "You can only pour onto the same colour or into an empty tube.",
          "Each tube holds 4. Fill every tube with a single colour to win.",
          "Stuck? Undo a move or add an extra empty tube."};
}

std::string goalText(const Goal& goal) {
  return "Sort " + std::to_string(goal.need) + " colours";
}

std::string rushWord(const Look& look) {
  return std::string(look.noun) + " rush!";
}

}  // namespace pellora
