#include "meta/hub/key_tab.h"

#include <algorithm>

#include "meta/hub/hub_actions.h"
#include "meta/hub/panel_kit.h"

namespace pellora::meta {

namespace {

using namespace ui;

constexpr Color kKeyGold = "#ffe48a"_rgb;
constexpr Color kBoxBorder = "#ffe48a8c"_rgb;  // 55 %
constexpr Color kBoxFill = "#ffffff0f"_rgb;    // white at 6 %
constexpr Color kFieldFill = "#00000040"_rgb;  // black at 25 %
constexpr Color kFieldBorder = "#ffffff33"_rgb;

Element keyBox(const KeyTabModel& model) {
  return column(text("Your brenvo key")
                    .fontSize(11)
                    .upperCase()
                    .letterSpacing(1.5)
                    .opacity(0.75)
                    .textAlign(TextAlign::Center),
                text(model.displayKey)
                    .name(std::string(kKeyTextName))
                    .face(FontFace::Monospace)
                    .bold()
                    .color(kKeyGold)
                    .letterSpacing(1)
                    .fontSize(keyTextSize(model.windowWidth))
                    .wrap(TextWrap::Anywhere)
                    .textAlign(TextAlign::Center)
                    .selectable(),
                panel::callToAction("Copy key", actions::act(actions::kCopyKey)))
      .name("key-box")
      .gap(10)
      .padding(16)
      .radius(16)
      .background(kBoxFill)
      .border(1, kBoxBorder, 4)
      .align(Align::Center);
}

Element keyField() {
  return textField(std::string(kKeyFieldName))
      .placeholder("BRV-XXXXX-XXXXX-XXXXX-XXXXX")
      .maxLength(kKeyFieldLength)
      .upperCase()
      .face(FontFace::Monospace)
      .fontSize(14)
      .semibold()
      .background(kFieldFill)
      .border(1, kFieldBorder)
      .radius(12)
      .padding(8, 10)
      .focusOutline(2, kKeyGold)
      .onEnter(actions::act(actions::kUseKey).name)
      .label("Key from another device")
      .grow();
}

}  // namespace

double keyTextSize(double windowWidth) {
  return std::clamp(windowWidth * 0.042, 15.0, 21.0);
}

std::vector<Element> keyTab(const KeyTabModel& model) {
  std::vector<Element> out;
  if (model.keyOn) {
    out.push_back(keyBox(model));
    out.push_back(richText({{"Your key brings your gems, looks and season progress to any device "
                             "and to every brenvo game. ",
                             {},
                             {},
                             {}},
                            {"Keep it private", 700, {}, {}},
                            {": anyone with your key gets your things.", {}, {}, {}}})
                      .fontSize(14)
                      .color("#aab4d8"_rgb));
  } else {
    out.push_back(panel::secondary(
        "Get a free brenvo key to keep your gems, looks and season progress safe and use them on "
        "any device. No email or password needed."));
    out.push_back(panel::callToAction("Get my brenvo key", actions::act(actions::kMakeKey)));
  }
  out.push_back(text("Have a key from another device?").bold().fontSize(17));
  out.push_back(row(keyField(), panel::smallButton("Use my key", actions::act(actions::kUseKey)))
                    .gap(8)
                    .align(Align::Center));
  out.push_back(panel::secondary(
      "Your things from that key are added to this device. Gems and looks you already have here "
      "are kept."));
  return out;
}

}  // namespace pellora::meta
