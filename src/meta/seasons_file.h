// The seasons file: the calendar of seasons and events as data. A file built into the game,
// a copy kept in the store under "brenvo.seasons", and the newer file the web service may
// send. Only what makes a file usable at all is checked; a season lacking other fields is
// kept as it is and simply never becomes current or draws nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/palette.h"

namespace pellora {
class KeyValueStore;
}

namespace pellora::meta {

inline constexpr std::string_view kSeasonsStoreKey = "brenvo.seasons";

// One explicit window, first and last day inclusive, day keys "YYYY-MM-DD".
struct DateRange {
  std::string start;
  std::string end;
  bool operator==(const DateRange&) const = default;
};

// One season or event. Text fields the file lacks (or gives as another type) are empty.
struct Season {
  std::string id;                   // 2 to 24 of a-z, 0-9, "-"; prefix of its items and season key
  std::string name;                 // display name
  std::string kind;                 // "base" or "event"; any other kind is never current
  std::optional<std::string> from;  // "MM-DD" of a window recurring every year
  std::optional<std::string> to;    // "MM-DD", inclusive; before `from` when it wraps the year
  // Present when the file has `dates` (then `from`/`to` are not used); only well-formed
  // [start, end] pairs of text are kept.
  std::optional<std::vector<DateRange>> dates;
  std::string motif;      // motif name of its tiles and sprites
  std::string particles;  // particle kind of the falling overlay
  std::string tagline;    // one line shown under the name
  Palette palette;
};

struct SeasonsFile {
  std::string updated;          // "YYYY-MM-DD" edition date; empty when the file has none
  std::vector<Season> seasons;  // in priority order
};

// Whether the JSON text is a valid seasons file: an object whose `v` is the number 1, whose
// `seasons` is a list, and whose every season has a text `id` of 2 to 24 of [a-z0-9-], a text
// `name` and a `palette.base` "#" + six hex digits (either case). Nothing else is tested.
[[nodiscard]] bool isValidSeasonsFile(std::string_view jsonText);

// The file in the JSON text when it is a valid seasons file; none otherwise.
[[nodiscard]] std::optional<SeasonsFile> parseSeasonsFile(std::string_view jsonText);

// The seasons file built into the game: nine seasons, updated "2026-11-28".
[[nodiscard]] const SeasonsFile& builtinSeasonsFile();
[[nodiscard]] std::string_view builtinSeasonsText();

// The file to use at start-up: the stored copy under "brenvo.seasons" when it is a valid
// seasons file whose `updated` is not earlier than the built-in file's; else the built-in one.
[[nodiscard]] SeasonsFile chooseSeasonsFile(KeyValueStore& store);

// A seasons file fetched from the web service (`body`), accepted only when it is valid and its
// `updated` is strictly later than `inUse`'s. An accepted file is written under
// "brenvo.seasons" first; when that write fails it is not used either. None when not accepted.
[[nodiscard]] std::optional<SeasonsFile> acceptSeasonsRefresh(KeyValueStore& store,
                                                              const SeasonsFile& inUse,
                                                              std::string_view body);

}  // namespace pellora::meta
