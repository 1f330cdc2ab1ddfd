// A settings row: its label on the left and an on/off switch on the right; the whole row
// flips the setting.
#pragma once

#include <string>

#include "ui/element.h"

namespace pellora::game::screens {

// The switch alone: a 46 × 26 track, green when on, with a white knob that stands on the
// right when on; track colour and knob glide over 0.2 s when the card is rebuilt. Tagged
// "on" or "off".
[[nodiscard]] ui::Element settingSwitch(const std::string& key, bool on);

// The row for setting `key` ("sound", "music", "marks"): action `toggle` with the key, accessible
// name `label`.
[[nodiscard]] ui::Element switchRow(std::string label, const std::string& key, bool on);

}  // namespace pellora::game::screens
