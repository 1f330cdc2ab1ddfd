// Motion: how elements move over time, driven by the layer's clock (seconds).
//
//   Pose         opacity, scale, rotation and shift of an element, about its centre
//   Motion       a pose animated from `from` to `to` after a delay (entrances, exits, spins)
//   Transition   for keyed elements: place, size and background colour glide to their new
//                values when the tree is rebuilt (switches, bars)
//   PressEffect  the pose of a pressed button and how fast it is reached
#pragma once

#include "ui/easing.h"

namespace pellora::ui {

struct Pose {
  double opacity = 1;
  double scale = 1;
  double rotate = 0;  // degrees, clockwise on screen
  double dx = 0, dy = 0;

  [[nodiscard]] constexpr bool identity() const {
    return opacity == 1 && scale == 1 && rotate == 0 && dx == 0 && dy == 0;
  }
  // Both poses at once: opacities and scales multiply, angles and shifts add.
  [[nodiscard]] constexpr Pose combined(const Pose& o) const {
    return {opacity * o.opacity, scale * o.scale, rotate + o.rotate, dx + o.dx, dy + o.dy};
  }
  // From this pose towards `to` by an eased progress (which may overshoot past 1).
  [[nodiscard]] constexpr Pose toward(const Pose& to, double e) const {
    return {opacity + (to.opacity - opacity) * e, scale + (to.scale - scale) * e,
            rotate + (to.rotate - rotate) * e, dx + (to.dx - dx) * e, dy + (to.dy - dy) * e};
  }
  constexpr bool operator==(const Pose&) const = default;
};

struct Motion {
  Pose from, to;
  double delay = 0;     // seconds after the element appeared
  double duration = 0;  // seconds
  Easing easing;
  bool repeat = false;  // starts over at every end (a spinner)

  // Enters from `from` to the element's own pose.
  [[nodiscard]] static constexpr Motion enter(Pose from, double duration, Easing easing,
                                              double delay = 0) {
    return {from, Pose{}, delay, duration, easing, false};
  }
  // Leaves from the element's own pose to `to`, starting after `delay`.
  [[nodiscard]] static constexpr Motion leave(Pose to, double delay, double duration,
                                              Easing easing) {
    return {Pose{}, to, delay, duration, easing, false};
  }
  // One clockwise turn every `seconds`, for ever.
  [[nodiscard]] static constexpr Motion spin(double seconds) {
    return {Pose{}, Pose{1, 1, 360, 0, 0}, 0, seconds, Easing::linear(), true};
  }

  // The pose at `t` seconds after the element appeared: `from` before the delay, `to` after
  // the end (as CSS fill-mode both).
  [[nodiscard]] Pose at(double t) const;
  // Whether the pose no longer changes from `t` on.
  [[nodiscard]] bool settled(double t) const { return !repeat && t >= delay + duration; }
  constexpr bool operator==(const Motion&) const = default;
};

struct Transition {
  double duration = 0.2;  // seconds
  Easing easing = Easing::ease();
  constexpr bool operator==(const Transition&) const = default;
};

struct PressEffect {
  Pose pose;               // held while pressed
  double duration = 0.08;  // to reach it, and to come back
  constexpr bool operator==(const PressEffect&) const = default;
};

}  // namespace pellora::ui
