/*
 * Turns pointer and wheel input into scrolling and taps, and reports a new picture only when it
 * would differ from the last one. The input handlers change just the scroll and the pending shake.
 * On the next frame advance moves both on to the clock time, compares the result with the state
 * last reported and records the changed area. Paint then draws from what advance left, so advance
 * comes first in a frame and the damage is read after it.
 */
#include "game/map/world_map.h"

#include <cmath>
#include <utility>

#include "game/map/map_painter.h"
#include "game/map/node_painter.h"

namespace pellora::map {

// The negated test turns away a NaN time as well as a negative one. The swing fades linearly: at
// 0.15 s it is sin(7.5) * 5 * 0.5, about 2.3 px.
double nodeShakeDx(double t) {
  if (!(t >= 0) || t > kNodeShakeSeconds) return 0;
  return std::sin(50 * t) * 5 * (1 - t / kNodeShakeSeconds);
}

WorldMap::WorldMap(MapHost host) : host_(std::move(host)) {}

int WorldMap::top() const {
  return host_.progress ? host_.progress().top : 1;
}

void WorldMap::focusLevel(int n) {
  scroll_.focus(n, view_.height, top());
}

bool WorldMap::pointerDown(double x, double y, double now) {
  // Runs before the card test, so a press while a card is open unlocks the sound too.
  if (host_.unlock) host_.unlock();
  if (host_.cardOpen && host_.cardOpen()) return false;
  scroll_.press(x, y, now);
  return true;
}

void WorldMap::pointerMove(double /*x*/, double y) {
  if (!onMap()) return;
  scroll_.drag(y, top());
}

void WorldMap::pointerUp(double x, double y, double now) {
  if (!onMap()) {
    scroll_.dropDrag();
    return;
  }
  const std::optional<Tap> tap = scroll_.release(x, y, now);
  if (!tap) return;
  const int highest = top();
  const std::optional<int> level = hitLevel(tap->x, tap->y, view_, scroll_.offset(), highest);
  if (!level) return;
  if (*level <= highest) {
    if (host_.showStart) host_.showStart(*level);
  } else {
    // Nothing opens: the node says so, and why, with a shake and the sound of a refusal.
    shake_ = NodeShake{*level, now};
    if (host_.play) host_.play(SoundEffect::nope);
  }
}

bool WorldMap::moving(double now) const {
  return std::abs(scroll_.velocity()) > kStillVelocity || scroll_.dragStart().has_value() ||
         (shake_ && now - shake_->since <= kNodeShakeSeconds);
}

void WorldMap::wheel(double deltaY) {
  if (!onMap()) return;
  scroll_.wheel(deltaY, top());
}

bool WorldMap::advance(double now) {
  // Cleared first, so that each early return of false leaves no damage from the frame before.
  damage_ = {};
  std::optional<double> step = scroll_.redrawStep(now);
  if (!step && shake_) step = 0.0;  // a shaking node, and the frame after it settles, redraw
  if (!step) return false;
  // Must run before `shown` is built, which reads the time and the shake set here.
  advanceBy(*step, now);
  scroll_.markDrawn(now);
  const Shown shown{view_, scroll_.offset(), top(), shownShake_.has_value(), shownPulse()};
  // A shake in either picture fails this test, so the frame at rest after a shaken one counts as
  // changed.
  const bool still = shown_ && shown_->samePlace(shown);
  if (still && shown_->pulse.index == shown.pulse.index) {
    return false;  // the pulse stands at the same step: the picture is the one on screen
  }
  // The old box is found from the present centre, which holds only because view, offset and top
  // are unchanged. Both boxes are needed: a shrinking node must be erased out to its old edge.
  if (still) {
    // Only the node changed: the box of its old size and that of its new one.
    damage_ = gfx::Damage::of(currentReach(shown_->pulse.t));
    damage_.add(currentReach(shown.pulse.t));
  } else {
    damage_ = gfx::Damage::everything();
  }
  shown_ = shown;
  return true;
}

gfx::Point WorldMap::currentCentre() const {
  const int level = top();
  return {nodeX(level, view_.width), nodeY(level, view_.height, scroll_.offset())};
}

gfx::Rect WorldMap::currentReach() const {
  const int level = top();
  const gfx::Point at = currentCentre();
  return nodeReach(level, level, at.x, at.y);
}

gfx::Rect WorldMap::currentReach(double t) const {
  const int level = top();
  const gfx::Point at = currentCentre();
  return nodeReachAt(level, level, at.x, at.y, t);
}

bool WorldMap::pulseInView() const {
  return currentReach().intersects({0, 0, view_.width, view_.height});
}

PulseStep WorldMap::shownPulse() const {
  // Out of view the step is fixed, so the passing time alone never makes the picture count as
  // changed.
  return pulseInView() ? pulseStep(shownAt_) : PulseStep{};
}

std::optional<double> WorldMap::nextPulseDraw() const {
  if (!pulseInView()) return std::nullopt;
  // The redraw rule draws again only after 66 ms; the picture changes only with the step.
  const double earliest = scroll_.drawnAt() + kIdleRedraw + kPulseSlack;
  // If the step at the earliest time already differs from the one shown, the draw comes then;
  // otherwise it waits for the next change after it.
  return pulseStep(earliest).index != pulseStep(shownAt_).index ? earliest
                                                                : nextPulseStep(earliest);
}

void WorldMap::advanceBy(double dt, double now) {
  scroll_.advance(dt, top());
  shownAt_ = now;
  shownShake_.reset();
  // The place is stored before the shake is dropped, so the first frame past 0.3 s still counts as
  // shaken, with the node back at 0.
  if (shake_) {
    shownShake_ = ShownShake{shake_->level, nodeShakeDx(now - shake_->since)};
    if (now - shake_->since > kNodeShakeSeconds) shake_.reset();  // shown at rest: done
  }
}

void WorldMap::paint(gfx::Canvas& canvas, gfx::TextEngine& text) const {
  MapScene scene{
      .view = view_,
      .offset = scroll_.offset(),
      .top = top(),
      .starsOf = {},
      .seed = host_.seed,
      .worlds = host_.worlds,
      .prop = host_.prop,
      .time = shownAt_,
  };
  if (shownShake_) {
    scene.shaken = shownShake_->level;
    scene.shakeDx = shownShake_->dx;
  }
  if (host_.progress) {
    // The lambda below keeps a reference to this record, which must stay alive until paintMap
    // returns.
    const SaveRecord& save = host_.progress();
    scene.starsOf = [&save](int n) { return save.starsOf(n); };
  }
  paintMap(canvas, text, sprites_, scene);
}

}  // namespace pellora::map
