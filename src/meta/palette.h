// Palette: the five colours every season, item and tile is made of.
#pragma once

#include <string>

namespace pellora::meta {

// Colours written "#rrggbb" as the data gives them; a colour the data lacks is empty.
struct Palette {
  std::string base;
  std::string deep;
  std::string light;
  std::string accent;
  std::string glow;
  bool operator==(const Palette&) const = default;
};

}  // namespace pellora::meta
