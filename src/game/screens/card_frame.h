// The frame every card stands in: the shade over the whole window and the card centred on it,
// with the card's title, lines of text, the "Hard" badge and the share element.
#pragma once

#include <string>
#include <vector>

#include "ui/element.h"

namespace pellora::game::screens {

// Markers the hub finds cards and their parts by.
inline constexpr std::string_view kResultsTag = "results";  // both results cards
inline constexpr std::string_view kHeadingTag = "heading";  // a card's title text
inline constexpr std::string_view kScoreTag = "score";      // a results card's big score

// The whole window dimmed (#08061899) and blurred 3 px, fading in over 0.2 s, with `card`
// centred 16 px clear of the edges. Takes every press and does nothing with it.
[[nodiscard]] ui::Element shade(ui::Element card);

// A card holding `contents` in one centred column 8 px apart: 380 px wide (or the room there
// is), purple gradient, rounded, springing in from 0.7 scale over 0.35 s.
[[nodiscard]] ui::Element card(std::vector<ui::Element> contents);

// `card(contents)` on its shade: what the card layer shows.
[[nodiscard]] ui::Element shadedCard(std::vector<ui::Element> contents);

enum class TitleTone { Plain, Win, Lose };

// The card's 28 px title; gold on a win, pink on a loss.
[[nodiscard]] ui::Element cardTitle(std::string text, TitleTone tone = TitleTone::Plain);

// The pink "Hard" badge that stands beside a title.
[[nodiscard]] ui::Element hardBadge();

// A line of text: 15 px at 85 % opacity, 4 px above and below.
[[nodiscard]] ui::Element line(std::string text);

// The results card's share button: "Challenge a friend", action `share` with `text`.
[[nodiscard]] ui::Element shareElement(std::string text);

}  // namespace pellora::game::screens
