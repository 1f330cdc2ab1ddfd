/*
 * Builds the element tree drawn over the board during play from a plain PlayHudModel. playHud
 * joins three strips that place themselves against the window's edges, two at the top and one at
 * the bottom. Nothing here keeps state, so a change of score, moves or stock shows once the caller
 * builds a new model and a new tree. Button presses leave as named actions for the shell's
 * dispatcher.
 */
#include "game/screens/play_hud.h"

#include <utility>

#include "game/screens/actions.h"
#include "game/screens/anchoring.h"
#include "game/screens/goal_chips.h"
#include "game/screens/star_bar.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// The goals row grows into the width that the pause button and the badge leave, and packs its
// chips against the right end.
Element topPanel(const ScreenContext& ctx, const PlayHudModel& m) {
  Element goals = row().gap(8).justify(Justify::End).grow(1).name("goals");
  for (const Goal& g : m.goals)
    goals.add(hudGoalChip(g));
  return row(roundButton(ctx, "❚❚", "Pause", act(actions::kPause)), movesBadge(m.moves, m.moveWord),
             std::move(goals))
      .anchors(topEdge(6, 8))
      .gap(10)
      .padding(8, 10)
      .radius(22)
      .background(Fill::vertical("#281a6eeb"_rgb, "#120c3ceb"_rgb))
      .shadow(Shadow::drop(0, 10, 22, "#000000b3"_rgb, -8))
      .shadow(Shadow::ring(4, "#5a320a8c"_rgb))
      .shadow(Shadow::ring(2, "#ffd666bf"_rgb))
      .shadow(Shadow::inner(0, 2, 0, "#ffffff2e"_rgb))
      .blockInput()
      .name("top-panel");
}

Element scorePanel(const ScreenContext& ctx, const PlayHudModel& m) {
  Element score = ui::text(ctx.score(m.score))
                      .bold()
                      .fontSize(18)
                      .color("#ffe27a"_rgb)
                      .textAlign(TextAlign::Right)
                      .textShadow(0, 2, "#0000004d"_rgb)
                      .minWidth(70)
                      .wrap(TextWrap::None)
                      .tag("score");
  // The 92 px offset clears the top panel: that starts at 6 and holds the 64 px badge between two
  // paddings of 8, so it ends at 86 or lower. A taller badge needs a larger offset here.
  return row(starBar(starBarState(m.score, m.thresholds)), std::move(score))
      .anchors(topEdge(92, 18))
      .gap(10)
      .padding(6, 12)
      .radius(16)
      .background("#120c3cc7"_rgb)
      .shadow(Shadow::ring(2, "#ffd66673"_rgb))
      .blockInput()
      .name("score-panel");
}

// The row itself does not block input as the two panels do, so the gaps between the buttons stay
// open to the board.
Element boosterRow(const ScreenContext& ctx, const PlayHudModel& m) {
  Element boosters = row().gap(16).justify(Justify::Center).name("boosters");
  for (const BoosterStock& b : m.boosters)
    boosters.add(boosterButton(ctx, b));
  return boosters.anchors(bottomEdge(12, 0));
}

}  // namespace

// Walks the table, not the record, so a booster the record counts but the table lacks gets no
// button.
std::vector<BoosterStock> boosterStocks(std::span<const Booster> table, const SaveRecord& record) {
  std::vector<BoosterStock> out;
  for (const Booster& b : table)
    out.push_back({std::string(b.id), std::string(b.icon), record.boosterCount(b.id)});
  return out;
}

// The radius of 32 is half the side, which makes the square a circle; change the two together.
Element movesBadge(int moves, const std::string& word) {
  return column(ui::text(std::to_string(moves))
                    .fontSize(26)
                    .textShadow(0, 2, "#00000059"_rgb)
                    .name("moves"),
                ui::text(word).fontSize(10).upperCase().letterSpacing(0.5).opacity(0.85))
      .justify(Justify::Center)
      .align(Align::Center)
      .size(64, 64)
      .radius(32)
      .background(Fill::radial({0.35, 0.28},
                               {{0, "#a78bff"_rgb}, {0.6, "#5b34e0"_rgb}, {1, "#3a1fa8"_rgb}}))
      .shadow(Shadow::drop(0, 4, 10, "#00000073"_rgb))
      .shadow(Shadow::ring(5, "#7a4a0c"_rgb))
      .shadow(Shadow::ring(3, "#ffd666"_rgb))
      .shadow(Shadow::inner(0, 3, 0, "#ffffff59"_rgb))
      .bold()
      .lineHeight(1)
      .wrap(TextWrap::None)
      .name("moves-badge");
}

Element playHud(const ScreenContext& ctx, const PlayHudModel& model) {
  return Element()
      .add(topPanel(ctx, model))
      .add(scorePanel(ctx, model))
      .add(boosterRow(ctx, model))
      .name("play-hud");
}

}  // namespace pellora::game::screens
