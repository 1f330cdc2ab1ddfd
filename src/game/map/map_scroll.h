// MapScroll: how far the world map is scrolled and how it moves: drag, fling, wheel, focus on a
// level, and when the map must be drawn again.
//
// Times are clock seconds; positions logical pixels. Every change of the offset is clamped to
// the range of the player's `top` (see clampOffset), so the offset is never out of range.
#pragma once

#include <optional>

namespace pellora::map {

inline constexpr double kTapSlop = 8;         // a release this near the press is a tap
inline constexpr double kFlingShare = 0.4;    // of the drag's speed kept as fling velocity
inline constexpr double kMinDragTime = 0.05;  // a quicker drag counts as this long
inline constexpr double kFlingDecay = 0.04;   // share of the velocity left after one second
inline constexpr double kStillVelocity = 1;   // px/s; slower counts as still
inline constexpr double kIdleRedraw = 0.066;  // seconds between draws while nothing moves
inline constexpr double kMaxDrawStep = 0.1;   // the longest step one draw advances the fling

// Where and when the pointer went down, and the offset then.
struct DragStart {
  double x = 0, y = 0;
  double offset = 0;
  double time = 0;
  constexpr bool operator==(const DragStart&) const = default;
};

// A release that moved no more than 8 px from its press: where it was let go.
struct Tap {
  double x = 0, y = 0;
  constexpr bool operator==(const Tap&) const = default;
};

class MapScroll {
 public:
  [[nodiscard]] double offset() const { return offset_; }
  [[nodiscard]] double velocity() const { return velocity_; }  // px/s; positive shows higher
  [[nodiscard]] const std::optional<DragStart>& dragStart() const { return dragStart_; }

  // Sets the offset directly (clamped); the velocity is left alone.
  void setOffset(double offset, int top);
  // Puts level n's node at 0.55 of the view's height from the top, as far as the clamp lets.
  void focus(int n, double viewHeight, int top);

  // Pointer down: the drag starts here and any fling stops.
  void press(double x, double y, double now);
  // Pointer move during a drag: the map follows the pointer's vertical motion (dragging down
  // shows higher levels). Nothing without a drag.
  void drag(double y, int top);
  // Pointer up: ends the drag. A release more than 8 px from the press flings at 0.4 of the
  // drag's vertical speed (its time counted as at least 0.05 s); a nearer one, however long
  // it was held, is a tap, returned here. None for a fling or without a drag.
  [[nodiscard]] std::optional<Tap> release(double x, double y, double now);
  // Pointer up while the map is not shown: ends the drag with neither a fling nor a tap.
  void dropDrag() { dragStart_.reset(); }
  // A wheel turn of `deltaY` pixels; positive (towards the player) moves towards level 1.
  void wheel(double deltaY, int top);

  // Moves by the fling over `dt` seconds, which decays to 4 % per second and stops once it is
  // no faster than a pixel a second; clamps.
  void advance(double dt, int top);

  // The step to draw with when a frame at `now` must redraw: while the map flings, is being
  // dragged, has moved since the last draw, or more than 66 ms after the last draw. The step is
  // the time since the last draw, at most 0.1 s. None when the last drawing still stands.
  [[nodiscard]] std::optional<double> redrawStep(double now) const;
  // Records a draw at `now` with the current offset.
  void markDrawn(double now);
  [[nodiscard]] double drawnAt() const { return drawnAt_; }

 private:
  double offset_ = 0;
  double velocity_ = 0;
  std::optional<DragStart> dragStart_;
  double drawnAt_ = 0;       // clock time of the last draw
  double drawnOffset_ = -1;  // offset at the last draw; -1 so that the first frame draws
};

}  // namespace pellora::map
