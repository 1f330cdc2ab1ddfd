/*
 * Keeps the bar's arithmetic apart from its drawing: starBarState turns a score into percentages,
 * and starBar lays them out. Fill and ticks share one scale, so the fill reaches a tick's centre
 * just as the score meets its threshold and the tick lights.
 */
#include "game/screens/star_bar.h"

#include <algorithm>

#include "game/screens/anchoring.h"
#include "game/screens/stars.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

// Puts the third tick at 1 / 1.1, about 90.9 % of the width, so the bar still has room to fill
// after the last star.
constexpr double kScaleOverTop = 1.1;
constexpr double kTick = 24;
constexpr double kBarHeight = 16;

// A strip over the whole bar holding one tick whose centre stands at `percent` of the width.
Element tickAt(double percent, bool lit) {
  const double reach = (kTick - kBarHeight) / 2;  // the tick stands out above and below
  // An empty spacer as wide as the position pushes the star along, and the offset of half a star
  // centres it: at 50 % of a 200 px bar it would span 100 to 124 and is moved to 88 to 112.
  return row(Element().width(share(percent / 100)),
             star(kTick, lit, "#2a1d5a"_rgb).offset(-kTick / 2, 0))
      .anchors(band(-reach, -reach))
      .name("tick");
}

}  // namespace

StarBarState starBarState(long long score, const std::array<int, 3>& thresholds) {
  StarBarState s;
  const double full = thresholds[2] * kScaleOverTop;
  for (std::size_t i = 0; i < 3; ++i)
    s.lit[i] = score >= thresholds[i];
  // The ticks are lit before this return, so they still follow the score when there is no scale to
  // divide by.
  if (full <= 0) return s;
  const auto percent = [full](double v) { return std::clamp(v / full * 100, 0.0, 100.0); };
  // Thresholds 1000, 2000 and 3000 give a full scale of 3300, so a score of 1500 fills about 45.5
  // %.
  s.fill = percent(double(score));
  for (std::size_t i = 0; i < 3; ++i)
    s.ticks[i] = percent(thresholds[i]);
  return s;
}

Element starBar(const StarBarState& state) {
  Element fill = Element()
                     .width(share(state.fill / 100))
                     .alignSelf(Align::Stretch)
                     .radius(8)
                     .background(Fill::linear(
                         180, {{0, "#fff4a8"_rgb}, {0.55, "#ffc21a"_rgb}, {1, "#f08a00"_rgb}}))
                     .shadow(Shadow::inner(0, 2, 0, "#ffffff8c"_rgb))
                     .key("star-fill")
                     .name("fill")
                     .transition(Transition{0.3, Easing::ease()});
  if (state.fill > 0) fill.shadow(Shadow::glow(10, "#ffbe2899"_rgb));  // no glowing dot at 0
  Element bar = row(std::move(fill))
                    .align(Align::Stretch)
                    .height(kBarHeight)
                    .grow(1)
                    .radius(8)
                    .background("#00000073"_rgb)
                    .shadow(Shadow::inner(0, 2, 4, "#00000080"_rgb))
                    .name("star-bar");
  for (std::size_t i = 0; i < 3; ++i)
    bar.add(tickAt(state.ticks[i], state.lit[i]));
  return bar;
}

}  // namespace pellora::game::screens
