/*
 * Turns a time into a pose by easing between two ends, holding one outside the run unless it
 * repeats.
 */
#include "ui/motion.h"

#include <cmath>

namespace pellora::ui {

Pose Motion::at(double t) const {
  const double local = t - delay;
  if (local <= 0) return from;
  if (duration <= 0) return to;
  if (repeat) return from.toward(to, easing(std::fmod(local, duration) / duration));
  if (local >= duration) return to;
  return from.toward(to, easing(local / duration));
}

}  // namespace pellora::ui
