/*
 * Turns a pour's progress into poses, unit counts and stream ends, with no state kept between
 * calls. sourcePose combines travelShare with tiltAngle, and streamLine takes the resulting pose
 * through mouthOf.
 */
#include "board/pour_timeline.h"

#include <algorithm>
#include <cmath>

namespace pellora {

double pourProgress(double t) {
  return std::min(1.0, t / kPourSeconds);
}

double travelShare(double p) {
  if (p < 0.25) return p / 0.25;
  if (p > 0.8) return (1 - p) / 0.2;
  return 1;
}

double tiltShare(double p) {
  if (p < 0.3) return 0;
  if (p <= 0.7) return std::min(1.0, (p - 0.3) / 0.15);
  return std::max(0.0, (0.8 - p) / 0.1);
}

double tiltAngle(double p, double pourX, double targetX) {
  const double angle = kMaxTilt * tiltShare(p);
  return targetX > pourX ? angle : -angle;
}

int unitsMoved(double p, int n) {
  if (p < 0.45) return 0;
  // The 0.001 keeps rounding from holding back a unit when the quotient lands just under a whole
  // number. With n = 3 the units move at about p = 0.533, 0.617 and 0.7; later the quotient passes
  // n, hence the min below.
  const int whole = static_cast<int>(std::floor((p - 0.45) / 0.25 * n + 0.001));
  return std::min(n, whole);
}

bool streamShows(double p) {
  return p > 0.45 && p < 0.72;
}

SourcePose sourcePose(double p, gfx::Point from, gfx::Point to, double tw, double th) {
  const double f = travelShare(p);
  const double lift = 0.7 * tw;
  const double pourX = to.x + 0.9 * tw;  // where it pours from, right of the target
  const double x = from.x + (pourX - from.x) * f;
  // The lift applies in full even at f = 0, so the flight starts and ends 0.7 tw above `from`.
  const double liftedY = from.y - lift;
  const double y = liftedY + (to.y - 0.55 * th - liftedY) * f;
  return {{x, y}, tiltAngle(p, pourX, to.x)};
}

gfx::Point mouthOf(const SourcePose& pose, double th) {
  // (0, -th) about the bottom centre, turned clockwise on screen by the angle.
  return {pose.at.x + th * std::sin(pose.angle), pose.at.y - th * std::cos(pose.angle)};
}

StreamLine streamLine(const SourcePose& pose, gfx::Point to, double tw, double th) {
  return {mouthOf(pose, th), {to.x, to.y - th}, 0.22 * tw};
}

}  // namespace pellora
