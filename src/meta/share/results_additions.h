// What the hub adds to the game's results cards: a "Challenge a friend" button with a boast of
// its own on every card that has none, and the row of the maker's other games. The game marks
// its cards and their parts with tags; each card is handled once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meta/share/maker_games.h"
#include "ui/element.h"

namespace pellora::meta {

// Tags the game puts on a results card and its parts, and the hub's own.
inline constexpr std::string_view kResultsTag = "results";  // the card itself
inline constexpr std::string_view kHeadingTag = "heading";  // its title
inline constexpr std::string_view kScoreTag = "score";      // its big score, when it shows one
inline constexpr std::string_view kHandledTag = "hub-handled";
inline constexpr std::string_view kMoreGamesTag = "more-games";

// The share button's action, as the game's own share buttons carry it (argument: the text).
// The games of the row carry the hub's "game" action (argument: the game's identifier).
inline constexpr std::string_view kShareAction = "share";

// The hub's share text for a card: "I finished today's {title} daily challenge with {score}.
// Can you beat me?" when the card's text mentions the daily level, else "{heading} in
// {title}: {score}. Can you beat me?" (the heading without a final "!" or "."); without the
// score part when the card shows no score.
[[nodiscard]] std::string resultsShareText(const ui::Element& card, std::string_view title);

// The share button: full width, 46 px high, share green, a paper plane and "Challenge a
// friend"; action "share" with `text`.
[[nodiscard]] ui::Element shareButton(std::string text);

// "More brenvo games" over the games in two columns, each a button (the hub's "game").
[[nodiscard]] ui::Element moreGamesRow(const std::vector<MakerGame>& games);

// Handles every results card under `root` not handled yet: a share button (before the card's
// last row of buttons, else at its end) when it has none, and the row of `games` at its end
// when it has none. Returns how many cards it handled now.
int addResultsAdditions(ui::Element& root, std::string_view title,
                        const std::vector<MakerGame>& games);

}  // namespace pellora::meta
