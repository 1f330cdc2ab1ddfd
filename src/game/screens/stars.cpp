#include "game/screens/stars.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kBigUnlit = "#00000059"_rgb;
constexpr Easing kPopSpring{0.3, 1.6, 0.5, 1};
constexpr double kPopSeconds = 0.5;
constexpr double kPopStep = 0.28;  // between one star's pop and the next
// Pops start from a speck rather than from nothing: a scale of exactly 0 is a singular
// transform, which puts the whole Cairo context of the frame in error.
constexpr double kPopFrom = 1e-3;

}  // namespace

Fill starGold() {
  return Fill::linear(180, {{0, "#fff1a0"_rgb}, {0.6, "#ffc21a"_rgb}, {1, "#e08a00"_rgb}});
}

Element star(double size, bool lit, Color unlit) {
  Element e = Element().size(size, size).clip(Clip::star());
  if (lit)
    e.background(starGold());
  else
    e.background(unlit);
  return e.tag(lit ? "lit" : "unlit");
}

Element starsRow(int lit, StarEntrance entrance) {
  Element row = ui::row().gap(10).margin(8, 0).justify(Justify::Center);
  for (int i = 0; i < 3; ++i) {
    const bool middle = i == 1;
    Element s = star(middle ? 64 : 54, i < lit, kBigUnlit);
    if (middle) s.offset(0, -12);
    if (i < lit && entrance == StarEntrance::Pop)
      s.motion(Motion::enter(Pose{1, kPopFrom, -40, 0, 0}, kPopSeconds, kPopSpring, kPopStep * i));
    row.add(std::move(s));
  }
  return row.name("stars");
}

}  // namespace pellora::game::screens
