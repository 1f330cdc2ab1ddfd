/*
 * Draws goals as chips that share one base of icon and text, with the frame and background added
 * for cards or for the play HUD. A card chip shows the text it is given, while a HUD chip works
 * out its own from the goal.
 */
#include "game/screens/goal_chips.h"

#include <utility>

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// Sets no radius, background or border; both callers must add theirs.
Element chip(std::string text) {
  return row(goalIcon(), ui::text(std::move(text)).wrap(TextWrap::None))
      .gap(6)
      .padding(6, 10)
      .bold()
      .fontSize(18)
      .tag("goal");
}

}  // namespace

Element goalIcon() {
  return Element()
      .size(28, 28)
      .radius(8)
      .background(Fill::linear(135, {{0, "#e6f8ff"_rgb}, {1, "#7cc4f5"_rgb}}))
      .shadow(Shadow::innerRing(2, "#ffffffcc"_rgb))
      .name("goal-icon");
}

Element cardGoalChip(std::string text) {
  return chip(std::move(text)).radius(14).background("#00000059"_rgb).border(2, "#ffffff2e"_rgb);
}

// With `need` 5, a `have` of 3 shows "2", and 5 or 6 shows the tick, so a zero or negative amount
// is never written.
Element hudGoalChip(const Goal& goal) {
  const bool done = goal.have >= goal.need;
  Element e = chip(done ? "✓" : std::to_string(goal.need - goal.have))
                  .radius(16)
                  .background(Fill::vertical("#ffffff29"_rgb, "#ffffff0d"_rgb))
                  .shadow(Shadow::inner(0, -3, 0, "#00000033"_rgb))
                  .textShadow(0, 2, "#00000059"_rgb);
  // Both borders are 2 px wide, so a chip keeps its frame size when its goal is met.
  if (done)
    e.border(2, "#5cff8f"_rgb).shadow(Shadow::glow(12, "#5cff8f73"_rgb)).tag("done");
  else
    e.border(2, "#ffffff38"_rgb);
  return e;
}

Element chipRows(std::vector<Element> chips) {
  return wrapRow()
      .addAll(std::move(chips))
      .gap(10)
      .justify(Justify::Center)
      .alignSelf(Align::Stretch);
}

}  // namespace pellora::game::screens
