/*
 * Opens a level in two steps: a model is filled from the level record, then a card is built from
 * the model alone. Both cards stack title, goals, moves and buttons in the order they are pushed,
 * and differ in the action "Play" carries.
 */
#include "game/screens/level_cards.h"

#include <algorithm>
#include <utility>

#include "game/screens/actions.h"
#include "game/screens/buttons.h"
#include "game/screens/card_frame.h"
#include "game/screens/goal_chips.h"
#include "game/screens/stars.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// Only the badge on the level card depends on this number here; the goals and moves come from the
// level record.
constexpr int kHardEvery = 10;

Element goalChips(const std::vector<Goal>& goals) {
  std::vector<Element> chips;
  for (const Goal& g : goals)
    chips.push_back(cardGoalChip(goalText(g)));
  return chipRows(std::move(chips));
}

std::string movesLine(int moves, const std::string& word) {
  return std::to_string(moves) + " " + word;
}

}  // namespace

// Values are given by position, so their order must follow the fields of LevelCardModel. Stars are
// clamped: -1 becomes 0 and 5 becomes 3.
LevelCardModel levelCardModel(int n, const Level& level, int starsEarned) {
  return {n, level.goals, level.moves, std::string(kMoveWord), std::clamp(starsEarned, 0, 3)};
}

DailyCardModel dailyCardModel(const Level& daily) {
  return {daily.goals, daily.moves, std::string(kMoveWord)};
}

Element levelCard(const ScreenContext& ctx, const LevelCardModel& m) {
  Element heading = row(cardTitle("Level " + std::to_string(m.n))).gap(8);
  // Level 20 gets the badge and 21 does not; the first test keeps out 0, which also divides by ten
  // without a rest.
  if (m.n > 0 && m.n % kHardEvery == 0) heading.add(hardBadge());
  std::vector<Element> contents;
  contents.push_back(std::move(heading));
  contents.push_back(goalChips(m.goals));
  contents.push_back(line(movesLine(m.moves, m.moveWord)));
  contents.push_back(starsRow(m.stars));
  // The level number travels as text: for level 12 the action is `go` with "12".
  contents.push_back(bigButton(ctx, Skin::Green, "Play", act(actions::kGo, std::to_string(m.n))));
  contents.push_back(link("Back to map", act(actions::kClose)));
  return shadedCard(std::move(contents));
}

// `godaily` carries no argument, and the model has no level number or stars, so neither is shown.
Element dailyCard(const ScreenContext& ctx, const DailyCardModel& m) {
  std::vector<Element> contents;
  contents.push_back(cardTitle("Daily level"));
  contents.push_back(goalChips(m.goals));
  contents.push_back(line(movesLine(m.moves, m.moveWord) + " · same for everyone today"));
  contents.push_back(bigButton(ctx, Skin::Green, "Play", act(actions::kGoDaily)));
  contents.push_back(link("Back to map", act(actions::kClose)));
  return shadedCard(std::move(contents));
}

}  // namespace pellora::game::screens
