// The buttons of the screens: skinned main buttons (yellow, green, blue) and the card's big
// button, round buttons, pills, links and the booster buttons of the play HUD.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/screens/screen_context.h"
#include "ui/element.h"

namespace pellora::game::screens {

enum class Skin { Yellow, Green, Blue };

// What a press runs: an action name and its argument (empty: none).
[[nodiscard]] ui::Action act(std::string_view name, std::string_view argument = {});

// A button of its own width: 56 px high, at least 120 px wide, the skin stretched over it,
// 19 px text; sinks 2 px and shrinks to 0.98 while pressed. Yellow buttons write dark brown
// with a light shadow; the others white with a dark one.
[[nodiscard]] ui::Element mainButton(const ScreenContext& ctx, Skin skin, std::string text,
                                     ui::Action action);
// The tag of a card's main button: Enter and Space press it.
inline constexpr std::string_view kMainTag = "main";

// The card's button across its whole width: 62 px high, 22 px text; the card's main button.
[[nodiscard]] ui::Element bigButton(const ScreenContext& ctx, Skin skin, std::string text,
                                    ui::Action action);
// Drawn as done (desaturated and darkened); it still works.
[[nodiscard]] ui::Element doneState(ui::Element button);

// A 44 px circle over the round skin with a symbol and the accessible name `label`.
[[nodiscard]] ui::Element roundButton(const ScreenContext& ctx, std::string symbol,
                                      std::string label, ui::Action action);

// A 36 px capsule holding `contents` 6 px apart.
[[nodiscard]] ui::Element pill(std::vector<ui::Element> contents);

// Text on no background, 16 px, that runs `action`.
[[nodiscard]] ui::Element link(std::string text, ui::Action action);

// One booster's stock as the play HUD shows it.
struct BoosterStock {
  std::string id;    // "undo", "tube"
  std::string icon;  // "↩️", "🧪"
  int count = 0;
  bool operator==(const BoosterStock&) const = default;
};

// A 62 px round button with the booster's icon and a badge with its count; action `boost`
// with its id; disabled (grey, faded) when the count is 0.
[[nodiscard]] ui::Element boosterButton(const ScreenContext& ctx, const BoosterStock& stock);

}  // namespace pellora::game::screens
