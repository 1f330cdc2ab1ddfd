// A sample card built with the panel toolkit: the pause card of the play screen, standing on
// the card layer's shade, with the game's card and button look. It shows how the game's cards
// read as short builder functions; the game shell builds the real ones.
#pragma once

#include "gfx/picture.h"
#include "ui/element.h"

namespace pellora::ui::sample {

// The button skins, stretched over the buttons (an empty picture leaves a button bare).
struct ButtonArt {
  gfx::Picture green, blue;
};

// The whole-window shade that dims and blurs what lies beneath, with `card` centred on it.
[[nodiscard]] Element shade(Element card);
// A card holding `contents` in one centred column.
[[nodiscard]] Element card(std::vector<Element> contents);
[[nodiscard]] Element cardTitle(std::string text);
// A full-width button of the card.
[[nodiscard]] Element bigButton(std::string text, const gfx::Picture& skin, Action action);
// A button of its own width.
[[nodiscard]] Element mainButton(std::string text, const gfx::Picture& skin, Action action);
[[nodiscard]] Element link(std::string text, Action action);

// "Paused": "Keep playing" (close), "Start again" (retry, or godaily on the daily level) and
// "Back to map" (map), on its shade.
[[nodiscard]] Element pauseCard(const ButtonArt& art, bool dailyLevel = false);

}  // namespace pellora::ui::sample
