/*
 * Adds a share button and a row of other games to the results cards in an element tree, changing
 * the cards in place. addResultsAdditions first gathers the cards not yet tagged as handled, then
 * handleCard tags each one and inserts what it lacks, so running it again over the same tree
 * changes nothing. The share text is composed from the card's own tagged heading and score, with a
 * different wording when the card's text mentions daily.
 */
#include "meta/share/results_additions.h"

#include <algorithm>
#include <cctype>

#include "gfx/color.h"
#include "meta/hub/hub_actions.h"
#include "ui/query.h"
#include "ui/share_button.h"

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kSecondary = "#aab6d0"_rgb;
constexpr Color kDefaultGameColour = "#2ea9d5"_rgb;

std::string trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

std::string lowered(std::string text) {
  // tolower is defined only for unsigned char values and EOF, hence the lambda's parameter type.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string taggedText(const Element& card, std::string_view tag) {
  const Element* found = findFirst(card, withTag(tag));
  return found != nullptr ? trimmed(found->text()) : std::string();
}

bool isRow(const Element& e) {
  return e.style.flow == Flow::Row || e.style.flow == Flow::Wrap;
}

// Where the share button goes: before the card's last row of buttons, else at the end.
std::size_t shareButtonPlace(const Element& card) {
  const std::vector<Element>& children = card.children();
  // Walks back from the last child; the test i-- > 0 ends the loop before the unsigned index is
  // used below 0. For a heading, a score and a row of buttons the result is 2, which puts the new
  // button just before that row.
  for (std::size_t i = children.size(); i-- > 0;) {
    const Element& child = children[i];
    // A row with an action of its own is itself a button, not a row of buttons, and is passed
    // over.
    if (isRow(child) && !child.action() &&
        findFirst(child, [](const Element& e) { return e.action().has_value(); }) != nullptr) {
      return i;
    }
  }
  return children.size();
}

void handleCard(Element& card, std::string_view title, const std::vector<MakerGame>& games) {
  card.tag(std::string(kHandledTag));
  if (findFirst(card, withAction(kShareAction)) == nullptr) {
    // Composed before the row of games is added below, so the names and labels in that row stay
    // out of the search for "daily".
    std::string text = resultsShareText(card, title);
    auto& children = card.children();
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(shareButtonPlace(card)),
                    shareButton(std::move(text)));
  }
  if (findFirst(card, withTag(kMoreGamesTag)) == nullptr) card.add(moreGamesRow(games));
}

// Every results card under `root` not handled yet, outermost first.
void collectCards(Element& root, std::vector<Element*>& cards) {
  if (root.hasTag(kResultsTag)) {
    if (!root.hasTag(kHandledTag)) cards.push_back(&root);
    // The search does not go inside a card. Inserting into a card's children can move them in
    // memory, so a collected pointer to a card nested in it could be left dangling.
    return;
  }
  for (Element& child : root.children())
    collectCards(child, cards);
}

}  // namespace

std::string resultsShareText(const Element& card, std::string_view title) {
  const std::string score = taggedText(card, kScoreTag);
  const std::string t(title);
  // The match ignores case and looks at the whole card, so "Daily challenge" anywhere in it
  // selects this wording.
  if (lowered(allText(card)).find("daily") != std::string::npos) {
    return "I finished today's " + t + " daily challenge" +
           (score.empty() ? std::string() : " with " + score) + ". Can you beat me?";
  }
  std::string heading = taggedText(card, kHeadingTag);
  // Drops one closing mark so that the sentence runs on: "Level complete!" with title T and score
  // 120 gives "Level complete in T: 120. Can you beat me?"
  if (heading.ends_with('!') || heading.ends_with('.')) heading.pop_back();
  return heading + " in " + t + (score.empty() ? std::string() : ": " + score) +
         ". Can you beat me?";
}

Element shareButton(std::string text) {
  return ui::shareButton(std::string(kShareAction), std::move(text));
}

Element moreGamesRow(const std::vector<MakerGame>& games) {
  const ui::Action gameAction = actions::act(actions::kGame);
  std::vector<Element> buttons;
  for (const MakerGame& game : games) {
    // A colour that does not parse falls back to the default, so the icon still gets a background.
    const Color colour = gfx::Color::parse(game.colour).value_or(kDefaultGameColour);
    Element icon = Element()
                       .size(30, 30)
                       .radius(9)
                       .background(colour)
                       .shadow(Shadow::inner(0, 2, 0, "#ffffff59"_rgb))
                       .shadow(Shadow::inner(0, -3, 0, "#00000040"_rgb));
    Element words = column(ui::text(std::string(game.id)).bold().fontSize(15),
                           ui::text(std::string(game.genre)).fontSize(12).color(kSecondary))
                        .align(Align::Start)
                        .textAlign(TextAlign::Left)
                        .grow(1);
    // The buttons share one action name; the game's id passed along with it tells them apart.
    buttons.push_back(row(std::move(icon), std::move(words))
                          .gap(8)
                          .padding(7, 9)
                          .radius(12)
                          .background("#ffffff12"_rgb)
                          .border(1, "#ffffff1f"_rgb)
                          .label(std::string(game.id))
                          .action(gameAction.name, std::string(game.id)));
  }
  return column(ui::text("More brenvo games")
                    .semibold()
                    .fontSize(13)
                    .upperCase()
                    .letterSpacing(1.2)
                    .color(kSecondary),
                grid(2, std::move(buttons)).gap(8).alignSelf(Align::Stretch))
      .gap(6)
      .alignSelf(Align::Stretch)
      .margin(6, 0)
      .tag(std::string(kMoreGamesTag));
}

int addResultsAdditions(Element& root, std::string_view title,
                        const std::vector<MakerGame>& games) {
  std::vector<Element*> cards;
  collectCards(root, cards);
  for (Element* card : cards)
    handleCard(*card, title, games);
  return static_cast<int>(cards.size());
}

}  // namespace pellora::meta
