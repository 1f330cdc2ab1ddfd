/*
 * Builds the cards that end a level. winCard and loseCard each gather their contents from top to
 * bottom in a vector, and results() frames and tags it. Nothing is recorded here: the shell has
 * already written a win to the record when it asks for the card, and the buttons only name
 * actions.
 */
#include "game/screens/result_cards.h"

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

// The separator depends on the text so far, not on the index, so empty parts at the front add
// none: "", "a", "b" joined with a space gives "a b".
std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += between;
    out += p;
  }
  return out;
}

Element bigScore(std::string text) {
  return ui::text(std::move(text))
      .bold()
      .fontSize(44)
      .textShadow(0, 3, "#0000004d"_rgb)
      .tag(std::string(kScoreTag));
}

// Starting the same level again: the daily level has its own action.
Action again(bool daily) {
  return daily ? act(actions::kGoDaily) : act(actions::kRetry);
}

// The tag goes on the first child of what shadedCard returns, not on the outer element, so that
// child must exist.
Element results(std::vector<Element> contents) {
  Element framed = shadedCard(std::move(contents));
  framed.children().front().tag(std::string(kResultsTag));
  return framed;
}

}  // namespace

WinCardModel winCardModel(const WinResult& win, std::vector<std::string> awards,
                          std::string_view title) {
  // Filled by position: the values must follow the order of WinCardModel's fields. Swapping the
  // two int fields there would still compile and mix up level and stars.
  return {win.level, win.daily, win.stars, win.score, std::move(awards), std::string(title)};
}

// The daily case comes first, so a daily win has a text whatever its stars, while two stars on an
// ordinary level give none.
std::optional<std::string> shareText(const ScreenContext& ctx, const WinCardModel& m) {
  if (m.daily)
    return "I scored " + ctx.score(m.score) + " on today's " + m.title +
           " daily level. Same level for you. Can you beat me?";
  if (m.stars >= 3)
    return "3 stars on " + m.title + " level " + std::to_string(m.n) + "! Can you do it?";
  return std::nullopt;
}

Element winCard(const ScreenContext& ctx, const WinCardModel& m) {
  std::vector<Element> contents;
  contents.push_back(
      cardTitle(m.daily ? "Daily level done!" : "Level " + std::to_string(m.n) + " complete!",
                TitleTone::Win));
  contents.push_back(starsRow(std::clamp(m.stars, 0, 3), StarEntrance::Pop));
  contents.push_back(bigScore(ctx.score(m.score)));
  if (!m.awards.empty()) contents.push_back(line("Reward: " + joined(m.awards, " ")));
  // The close action leads to the map here because the shell only stays on the board while its
  // level is still running.
  contents.push_back(m.daily ? bigButton(ctx, Skin::Green, "Back to map", act(actions::kClose))
                             : bigButton(ctx, Skin::Green, "Next level", act(actions::kNext)));
  if (std::optional<std::string> text = shareText(ctx, m))
    contents.push_back(shareElement(std::move(*text)));
  contents.push_back(link("Play again", again(m.daily)));
  return results(std::move(contents));
}

Element loseCard(const ScreenContext& ctx, const LoseCardModel& m) {
  std::vector<Element> chips;
  // A goal with 3 of 5 gives a chip reading "2"; a goal already met gives none, so a chip's number
  // is at least 1.
  for (const Goal& g : m.goals)
    if (g.have < g.need) chips.push_back(cardGoalChip(std::to_string(g.need - g.have)));
  std::vector<Element> contents;
  contents.push_back(cardTitle("Out of " + m.moveWord, TitleTone::Lose));
  contents.push_back(line("So close! Still to do:"));
  contents.push_back(chipRows(std::move(chips)));
  contents.push_back(bigButton(ctx, Skin::Green, "Try again", again(m.daily)));
  contents.push_back(link("Back to map", act(actions::kClose)));
  return results(std::move(contents));
}

}  // namespace pellora::game::screens
