/*
 * Builds the pause card from small functions that each return an Element, which is moved on into
 * the next. pauseCard gathers the title, buttons and link, card sets them in a column, and shade
 * wraps the result. Buttons and link carry only an action name and argument, so nothing here acts
 * on a press itself.
 */
#include "ui/sample/pause_card.h"

#include <utility>

namespace pellora::ui::sample {
namespace {

// The card entrance and the shade's fade.
constexpr Easing kCardSpring{0.3, 1.4, 0.5, 1};
// The card starts transparent at 0.7 of its size. The shade only fades, in 0.2 against the card's
// 0.35, so it has settled before the card has.
constexpr Motion kCardEnters = Motion::enter(Pose{0, 0.7}, 0.35, kCardSpring);
constexpr Motion kShadeFades = Motion::enter(Pose{0}, 0.2, Easing::ease());
// Buttons sink 2 px and shrink a little while pressed.
constexpr PressEffect kPressed{Pose{1, 0.98, 0, 0, 2}, 0.08};

// The look both button kinds share; height, width and font size are left to the callers.
Element button(std::string text, const gfx::Picture& skin, Action action) {
  return stack(ui::text(std::move(text)))
      .picture(skin)
      .radius(16)
      .bold()
      .textShadow(0, 2, "#00000040"_rgb)
      .action(std::move(action.name), std::move(action.argument))
      .pressEffect(kPressed);
}

}  // namespace

Element shade(Element card) {
  return stack(std::move(card))
      .background("#08061899"_rgb)
      .backdropBlur(3)
      .padding(16)
      .blockInput()
      .motion(kShadeFades);
}

// The inner shadow, 2 px down and without blur, shows as a light line along the top edge.
Element card(std::vector<Element> contents) {
  return column()
      .addAll(std::move(contents))
      .width(380)
      .padding(22, 20, 14)
      .radius(26)
      .border(3, "#ffffff4d"_rgb)
      .background(Fill::vertical("#4c3bd9"_rgb, "#2a1d8f"_rgb))
      .shadow(Shadow::drop(0, 20, 50, "#00000080"_rgb))
      .shadow(Shadow::inner(0, 2, 0, "#ffffff40"_rgb))
      .gap(8)
      .align(Align::Center)
      .blockInput()
      .motion(kCardEnters);
}

Element cardTitle(std::string text) {
  return ui::text(std::move(text)).bold().fontSize(28).textShadow(0, 3, "#00000040"_rgb);
}

// Stretching overrides the centred alignment of the card's column for this button alone.
Element bigButton(std::string text, const gfx::Picture& skin, Action action) {
  return button(std::move(text), skin, std::move(action))
      .alignSelf(Align::Stretch)
      .height(62)
      .fontSize(22);
}

Element mainButton(std::string text, const gfx::Picture& skin, Action action) {
  return button(std::move(text), skin, std::move(action))
      .height(56)
      .minWidth(120)
      .padding(0, 22)
      .fontSize(19);
}

Element link(std::string text, Action action) {
  return ui::text(std::move(text))
      .padding(10)
      .fontSize(16)
      .color("#ffffffcc"_rgb)
      .action(std::move(action.name), std::move(action.argument));
}

Element pauseCard(const ButtonArt& art, bool dailyLevel) {
  // Filled by push_back so that the elements are moved in; a braced list would copy them. Their
  // order here is their order down the card.
  std::vector<Element> contents;
  contents.push_back(cardTitle("Paused"));
  contents.push_back(bigButton("Keep playing", art.green, {"close", ""}));
  contents.push_back(mainButton("Start again", art.blue, {dailyLevel ? "godaily" : "retry", ""}));
  contents.push_back(link("Back to map", {"map", ""}));
  return shade(card(std::move(contents)));
}

}  // namespace pellora::ui::sample
