// The shop's "My key" tab: the player's key shown for copying once they have one (or the offer
// to get one), and the field to type a key from another device. The actions it carries
// ("makekey", "copykey", "usekey") are carried out by the online services.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/element.h"

namespace pellora::meta {

// The two named elements the key actions read: the key text, selected as a whole when the
// clipboard fails, and the field the player types a key into.
inline constexpr std::string_view kKeyTextName = "key-text";
inline constexpr std::string_view kKeyFieldName = "key-field";
inline constexpr std::size_t kKeyFieldLength = 40;

struct KeyTabModel {
  bool keyOn = false;      // the player has asked for a key
  std::string displayKey;  // its display form, "BRV-…", when the key is on
  double windowWidth = 0;  // logical pixels: the key text grows with it
};

// The key text's size: 4.2 % of the window's width, from 15 to 21 px.
[[nodiscard]] double keyTextSize(double windowWidth);

// The tab's content, top to bottom, below the shop's row of tabs.
[[nodiscard]] std::vector<ui::Element> keyTab(const KeyTabModel& model);

}  // namespace pellora::meta
