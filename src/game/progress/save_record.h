// SaveRecord: one player's progress in one look, kept as one JSON text under the look's key.
//
// Loading overlays what is stored on fresh defaults (nested `daily`, `settings` and `boost`
// one level deep), carries along fields this program does not know, and treats a field of
// the wrong type as absent. Writing gives the fields in their fixed order, then the carried
// ones. The store itself is the caller's: this type only turns text into a record and back.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/game_config.h"

namespace pellora {

// The highest `top` a record holds: a stored one above it is read as this, and winning this
// level leaves it here. No player comes near; it keeps level arithmetic far from int's end.
inline constexpr int kTopLimit = 1'000'000'000;
// Stars are kept for levels up to this one; wins above it leave `stars` as it is, so a record
// with an absurd level never grows a text of that many digits.
inline constexpr int kStarredLevels = 1'000'000;

// Fields of a stored object kept as they were read, in their order: each name with its value
// as JSON text. The record writes them back after its own fields.
using CarriedFields = std::vector<std::pair<std::string, std::string>>;

struct DailyRecord {
  std::string last;     // day key of the last daily win
  int streak = 0;       // consecutive days won, ending at `last`
  int best = 0;         // best daily score on `bestDay`
  std::string bestDay;  // the day `best` belongs to
  CarriedFields extra;  // fields carried along
};

struct Settings {
  bool sound = true;
  bool music = true;
  // Colour marks on the liquid units: a field of this program's own, off unless stored on,
  // and written only while on, so a record of a player who never used it keeps its two fields.
  bool marks = false;
  CarriedFields extra;
};

class SaveRecord {
 public:
  // The record of a new player: top 1, no stars, each booster at its start count.
  [[nodiscard]] static SaveRecord defaults(std::span<const Booster> boosters);

  // The record from stored text: defaults when nothing is stored, the text is not JSON or not
  // a JSON object; otherwise the stored fields over the defaults.
  [[nodiscard]] static SaveRecord load(std::optional<std::string_view> stored,
                                       std::span<const Booster> boosters);

  // The whole record as JSON text, fields in their fixed order.
  [[nodiscard]] std::string serialize() const;

  // Stars (0 to 3) of level n; 0 beyond the end of `stars`.
  [[nodiscard]] int starsOf(int n) const;
  [[nodiscard]] int totalStars() const;

  // Booster stock; 0 for an unknown id.
  [[nodiscard]] int boosterCount(std::string_view id) const;
  void setBoosterCount(std::string_view id, int count);

  int top = 1;              // the first level not yet finished, 1 to kTopLimit
  std::string stars;        // digit at n-1: stars of level n
  std::map<int, int> best;  // level -> best score
  // Entries of the stored `best` that are not a level and a whole score, carried as they are;
  // an entry of `best` for the same key wins over them when written.
  CarriedFields bestExtra;
  DailyRecord daily;
  Settings settings;
  int games = 0;  // level starts, retries included

 private:
  CarriedFields boost_;  // id -> count, in order; ids of other games carried as they are
  CarriedFields extra_;  // unknown top-level fields
};

}  // namespace pellora
