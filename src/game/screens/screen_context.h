// What every screen builder draws with: where pictures come from and how scores are grouped.
// The screens never load anything themselves; the caller hands them a lookup.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gfx/picture.h"

namespace pellora::game::screens {

// A picture by its store path ("/art/btn-green.webp"); empty while it is not loaded.
using PictureLookup = std::function<gfx::Picture(std::string_view path)>;

// The skins and tiles the screens ask for.
namespace art {
inline constexpr std::string_view kYellow = "/art/btn-yellow.webp";
inline constexpr std::string_view kGreen = "/art/btn-green.webp";
inline constexpr std::string_view kBlue = "/art/btn-blue.webp";
inline constexpr std::string_view kRound = "/art/ui-round.webp";
// "/art/{look id}/t{index}.webp": the look's preview tiles.
[[nodiscard]] std::string lookTile(std::string_view lookId, int index);
}  // namespace art

struct ScreenContext {
  PictureLookup picture;                 // none: every button is drawn bare
  std::string thousandsSeparator = ",";  // the locale's, for scores

  // The picture at `path`, empty without a lookup.
  [[nodiscard]] gfx::Picture get(std::string_view path) const {
    return picture ? picture(path) : gfx::Picture{};
  }
  // A score with the locale's digit grouping ("12,400").
  [[nodiscard]] std::string score(long long value) const;
};

}  // namespace pellora::game::screens
