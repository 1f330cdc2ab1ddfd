/*
 * Builds the pressable pieces that cards and HUDs are put together from, each returned as an
 * Element the caller can go on styling. No action runs here: a builder only stores the action's
 * name and argument on its element. The yellow, green and blue buttons share one base, to which
 * the public builders add their size, while the round ones share a fill and a picture.
 */
#include "game/screens/buttons.h"

#include <utility>

#include "game/screens/actions.h"
#include "game/screens/anchoring.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// Pressed buttons sink 2 px and shrink a little.
constexpr PressEffect kPressed{Pose{1, 0.98, 0, 0, 2}, 0.08};
constexpr Color kRoundFill = "#3a7bd5"_rgb;

// The switch has no default case, so compilers that check enum switches can point out a skin added
// without a picture.
std::string_view skinPath(Skin skin) {
  switch (skin) {
    case Skin::Yellow:
      return art::kYellow;
    case Skin::Green:
      return art::kGreen;
    case Skin::Blue:
      return art::kBlue;
  }
  // Reached only by a value that is none of the enumerators; without it the function would run off
  // its end, which is undefined.
  return art::kGreen;
}

// Leaves height and font size to the caller, as the padding is on the left and right only. The
// parameter `text` hides the builder of that name, hence the `ui::text`.
Element skinned(const ScreenContext& ctx, Skin skin, std::string text, Action action) {
  Element button = stack(ui::text(std::move(text)).wrap(TextWrap::None))
                       .picture(ctx.get(skinPath(skin)))
                       .radius(16)
                       .padding(0, 22)
                       .bold()
                       .action(std::move(action.name), std::move(action.argument))
                       .pressEffect(kPressed);
  if (skin == Skin::Yellow)
    button.color("#5a3300"_rgb).textShadow(0, 1, "#ffffff80"_rgb);
  else
    button.textShadow(0, 2, "#00000040"_rgb);
  return button;
}

}  // namespace

// Copies both views into strings, so an argument may be a temporary, such as the level number
// levelCard passes.
Action act(std::string_view name, std::string_view argument) {
  return Action{std::string(name), std::string(argument)};
}

Element mainButton(const ScreenContext& ctx, Skin skin, std::string text, Action action) {
  return skinned(ctx, skin, std::move(text), std::move(action))
      .height(56)
      .minWidth(120)
      .fontSize(19);
}

// This builder sets kMainTag and mainButton, despite its name, does not, so a card gives its
// keyboard press to the button made here.
Element bigButton(const ScreenContext& ctx, Skin skin, std::string text, Action action) {
  return skinned(ctx, skin, std::move(text), std::move(action))
      .alignSelf(Align::Stretch)
      .height(62)
      .fontSize(22)
      .tag(std::string(kMainTag));
}

// Takes the button by value and hands it back, so the caller must use the result. The filter
// changes only the drawing; the action stays.
Element doneState(Element button) {
  return std::move(button).filter(Filter{0.5, 0.9, 0});
}

// The radius is half the size, which makes the circle; change them together.
Element roundButton(const ScreenContext& ctx, std::string symbol, std::string label,
                    Action action) {
  return stack(ui::text(std::move(symbol)).wrap(TextWrap::None))
      .size(44, 44)
      .radius(22)
      .background(kRoundFill)
      .picture(ctx.get(art::kRound))
      .shadow(Shadow::drop(0, 3, 0, "#00000040"_rgb))
      .bold()
      .fontSize(18)
      .label(std::move(label))
      .action(std::move(action.name), std::move(action.argument))
      .pressEffect(kPressed);
}

Element pill(std::vector<Element> contents) {
  return row()
      .addAll(std::move(contents))
      .gap(6)
      .height(36)
      .radius(18)
      .background("#00000059"_rgb)
      .border(2, "#ffffff40"_rgb)
      .padding(0, 12)
      .bold()
      .fontSize(16)
      .wrap(TextWrap::None);
}

Element link(std::string text, Action action) {
  return ui::text(std::move(text))
      .padding(10)
      .semibold()
      .fontSize(16)
      .color("#ffffffcc"_rgb)
      .action(std::move(action.name), std::move(action.argument));
}

// A count of 3 gives a badge "3" and a working button; 0 gives "0", no press effect and a disabled
// button.
Element boosterButton(const ScreenContext& ctx, const BoosterStock& stock) {
  const bool usable = stock.count > 0;
  // The negative offsets push the badge 4 px out of the button's corner. A short count makes a 24
  // px circle, a longer one widens it into a capsule.
  Element badge = stack(ui::text(std::to_string(stock.count)))
                      .name("count")
                      .anchors(topRightCorner(-4, -4))
                      .height(24)
                      .minWidth(24)
                      .padding(0, 6)
                      .radius(12)
                      .background("#ff4d5e"_rgb)
                      .fontSize(14);
  Element button = stack(ui::text(stock.icon).textShadow(0, 2, "#0000004d"_rgb), std::move(badge))
                       .size(62, 62)
                       .radius(31)
                       .background(kRoundFill)
                       .picture(ctx.get(art::kRound))
                       .shadow(Shadow::drop(0, 5, 0, "#0000004d"_rgb, 3))
                       .shadow(Shadow::ring(3, "#ffd666"_rgb))
                       .bold()
                       .fontSize(28)
                       .wrap(TextWrap::None)
                       .name("booster-" + stock.id)
                       .action(std::string(actions::kBoost), stock.id)
                       .enabled(usable);
  if (usable)
    button.pressEffect(kPressed);
  else
    button.filter(Filter{1, 1, 1}).opacity(0.55);
  return button;
}

}  // namespace pellora::game::screens
