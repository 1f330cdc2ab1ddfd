/*
 * Wraps a card's contents in two layers: an outer shade that covers what lies behind, and the card
 * itself inside it. Each layer blocks input and has its own entrance, so the shade has finished
 * fading (0.2 s) while the card is still growing (0.35 s). The small builders make the parts that
 * callers list as contents.
 */
#include "game/screens/card_frame.h"

#include <utility>

#include "game/screens/actions.h"
#include "ui/share_button.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// The 1.4 lies past the end value of 1, so the card grows slightly beyond full size before it
// settles.
constexpr Easing kCardSpring{0.3, 1.4, 0.5, 1};
// A pose starts with opacity, then scale: the card enters from 0 and 0.7, the shade from 0 at full
// scale.
constexpr Motion kCardEnters = Motion::enter(Pose{0, 0.7, 0, 0, 0}, 0.35, kCardSpring);
constexpr Motion kShadeFades = Motion::enter(Pose{0, 1, 0, 0, 0}, 0.2, Easing::ease());

}  // namespace

Element shade(Element card) {
  return stack(std::move(card))
      .background("#08061899"_rgb)
      .backdropBlur(3)
      .padding(16)
      .blockInput()
      .name("shade")
      .motion(kShadeFades);
}

// The padding is 22 px above, 20 at the sides and 14 below. In a 360 px wide window the shade's
// padding leaves 328 px, less than the width asked for here.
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
      .textAlign(TextAlign::Center)
      .blockInput()
      .name("card")
      .motion(kCardEnters);
}

Element shadedCard(std::vector<Element> contents) {
  return shade(card(std::move(contents)));
}

// The heading tag is set before the tone is chosen, so a title of any tone can be found by it.
Element cardTitle(std::string text, TitleTone tone) {
  Element title = ui::text(std::move(text)).bold().fontSize(28).tag(std::string(kHeadingTag));
  switch (tone) {
    case TitleTone::Plain:
      return std::move(title).textShadow(0, 3, "#00000040"_rgb);
    case TitleTone::Win:
      return std::move(title).color("#f3c86b"_rgb).textShadow(0, 3, "#5a3a08"_rgb);
    case TitleTone::Lose:
      return std::move(title).color("#ff9b9b"_rgb).textShadow(0, 3, "#00000040"_rgb);
  }
  return title;
}

Element hardBadge() {
  return ui::text("Hard")
      .bold()
      .fontSize(14)
      .background("#ff4d8d"_rgb)
      .radius(8)
      .padding(2, 8)
      .name("hard");
}

Element line(std::string text) {
  return ui::text(std::move(text)).semibold().fontSize(15).opacity(0.85).margin(4, 0);
}

Element shareElement(std::string text) {
  return shareButton(std::string(actions::kShare), std::move(text));
}

}  // namespace pellora::game::screens
