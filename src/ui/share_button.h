// The share button: a full-width, share-green button with a paper plane and "Challenge a
// friend". The game's results cards and the hub's additions to them both carry it.
#pragma once

#include <string>

#include "ui/element.h"

namespace pellora::ui {

inline constexpr Color kShareGreen = "#25d366"_rgb;

// 46 px high, radius 16, a 2 px share-green border over the green at 14 %, bold 16 px text
// #eafff2; tagged "share" and running `action` with `text` as its argument.
[[nodiscard]] Element shareButton(std::string action, std::string text);

}  // namespace pellora::ui
