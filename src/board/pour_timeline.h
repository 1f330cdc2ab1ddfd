// The pour animation: its record and where everything is at a given progress.
//
// A pour lasts 0.75 s. The source lifts, flies to 0.9 tube widths right of the target, tilts
// its mouth toward the target (to the left, whichever side it came from), hands its units
// over one at a time between progress 0.45 and 0.7 while a stream runs from its mouth into the
// target's, then flies back. Everything here is a pure function of progress p in [0, 1].
#pragma once

#include "core/tube.h"
#include "gfx/geometry.h"

namespace pellora {

inline constexpr double kPourSeconds = 0.75;
inline constexpr double kMaxTilt = 1.15;  // radians

struct PourAnim {
  int a = 0;         // source tube
  int b = 0;         // target tube
  int n = 0;         // units poured, 1 to 3
  Colour color = 0;  // colour of the poured units
  double t = 0;      // seconds since it began
  TubeState before;  // the tubes just before the pour, drawn while it runs
};

// min(1, t / 0.75)
[[nodiscard]] double pourProgress(double t);

// How far the source is along its flight to the target: up over the first quarter, held, and
// back over the last fifth.
[[nodiscard]] double travelShare(double p);

// Share of the full tilt: none before 0.3, full by 0.45, easing off from 0.7 to 0.8.
[[nodiscard]] double tiltShare(double p);

// The source's angle when it pours from x `pourX` into a target standing at `targetX`: its
// mouth leans toward the target, negative (counter-clockwise, mouth to the left) when the
// target stands left of it or at the same x, positive (clockwise) when right of it. A pour
// always comes from the target's right, so in play the angle is never positive.
[[nodiscard]] double tiltAngle(double p, double pourX, double targetX);

// Units that have left the source, and as many have arrived in the target (0 to n).
[[nodiscard]] int unitsMoved(double p, int n);

// The stream runs while 0.45 < p < 0.72.
[[nodiscard]] bool streamShows(double p);

// Where the source is drawn: its bottom centre and its angle.
struct SourcePose {
  gfx::Point at;
  double angle = 0;
};

// `from` is where the source would stand without the pour (its resting place, shaken if it is
// shaking), `to` the target's resting place; tw and th the tube size.
[[nodiscard]] SourcePose sourcePose(double p, gfx::Point from, gfx::Point to, double tw, double th);

// The mouth (the middle of the rim) of a tube th high standing at `pose`, turned with it.
[[nodiscard]] gfx::Point mouthOf(const SourcePose& pose, double th);

// The stream's ends for a source posed at `pose` pouring into the tube resting at `to`: from
// the source's turned mouth to the target's mouth.
struct StreamLine {
  gfx::Point from, to;
  double width = 0;
};
[[nodiscard]] StreamLine streamLine(const SourcePose& pose, gfx::Point to, double tw, double th);

}  // namespace pellora
