/*
 * Draws a setting as a row that carries the toggle action itself, with the switch inside only
 * showing the value. The shell flips the setting and builds the card anew; the keys, the same in
 * both states, tie the new track and knob to the old ones so that they glide.
 */
#include "game/screens/switch_row.h"

#include <utility>

#include "game/screens/actions.h"
#include "game/screens/anchoring.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Transition kFlip{0.2, Easing::ease()};
constexpr double kKnob = 20;
constexpr double kKnobInset = 3;
// The track's 46 px less the knob's 20 and an inset of 3 at each end; a new track width changes
// this too.
constexpr double kKnobTravel = 20;

}  // namespace

Element settingSwitch(const std::string& key, bool on) {
  Element knob = Element()
                     .size(kKnob, kKnob)
                     .radius(kKnob / 2)
                     .background(Color::white())
                     .anchors(topLeftAt(kKnobInset + (on ? kKnobTravel : 0), kKnobInset))
                     .key("knob-" + key)
                     .transition(kFlip);
  return stack(std::move(knob))
      .size(46, 26)
      .radius(13)
      .background(on ? "#3ccf86"_rgb : "#3a4562"_rgb)
      .key("switch-" + key)
      .name("switch-" + key)
      .tag(on ? "on" : "off")
      .transition(kFlip);
}

Element switchRow(std::string label, const std::string& key, bool on) {
  // The label is copied into the text before the later call in the chain moves it away.
  return row(ui::text(label).grow(1), settingSwitch(key, on))
      .alignSelf(Align::Stretch)
      .padding(14, 16)
      .radius(16)
      .background("#1c2335"_rgb)
      .border(2, "#33405e"_rgb)
      .semibold()
      .fontSize(17)
      .textAlign(TextAlign::Left)
      .label(std::move(label))
      .action(std::string(actions::kToggle), key);
}

}  // namespace pellora::game::screens
