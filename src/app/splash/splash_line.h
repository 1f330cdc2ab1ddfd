// The splash's line, "a brenvo game" in grey followed by "by norbeck" in blue, in small spaced
// capitals. It is drawn when the game is built (tools/splashline), with the game's own text
// engine, at pixel ratios 1 and 2; the splash shows those pictures, so its first frame waits
// for no font.
#pragma once

#include <string_view>

#include "gfx/color.h"
#include "gfx/picture.h"
#include "gfx/text.h"

namespace pellora::app {

inline constexpr std::string_view kSplashMaker = "a brenvo game";
inline constexpr std::string_view kSplashAuthor = "by norbeck";
inline constexpr gfx::Color kSplashMakerColor = gfx::Color::rgb(0x98, 0xa2, 0xb3);
inline constexpr gfx::Color kSplashAuthorColor = gfx::Color::rgb(0x5c, 0xbd, 0xe0);
inline constexpr double kSplashTextSize = 15;
// Clear room around the line in its pictures, logical pixels: its ink may reach a little past
// the line's own box.
inline constexpr double kSplashLineMargin = 3;

[[nodiscard]] gfx::Font splashFont();

// The line on a transparent picture at `ratio` device pixels per logical pixel: the line's
// box with kSplashLineMargin all round (its width rounded up to whole pixels, its height to the
// nearest), the line centred across it with its top kSplashLineMargin down.
[[nodiscard]] gfx::Picture drawSplashLine(gfx::TextEngine& text, double ratio);

}  // namespace pellora::app
