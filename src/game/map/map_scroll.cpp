#include "game/map/map_scroll.h"

#include <algorithm>
#include <cmath>

#include "game/map/map_geometry.h"

namespace pellora::map {

void MapScroll::setOffset(double offset, int top) {
  offset_ = clampOffset(offset, top);
}

void MapScroll::focus(int n, double viewHeight, int top) {
  offset_ = focusOffset(n, viewHeight, top);
}

void MapScroll::press(double x, double y, double now) {
  dragStart_ = DragStart{x, y, offset_, now};
  velocity_ = 0;
}

void MapScroll::drag(double y, int top) {
  if (!dragStart_) return;
  setOffset(dragStart_->offset + (y - dragStart_->y), top);
}

std::optional<Tap> MapScroll::release(double x, double y, double now) {
  if (!dragStart_) return std::nullopt;
  const DragStart start = *dragStart_;
  dragStart_.reset();
  const double distance = std::hypot(x - start.x, y - start.y);
  if (distance > kTapSlop) {
    const double seconds = std::max(kMinDragTime, now - start.time);
    velocity_ = (y - start.y) / seconds * kFlingShare;
    if (!std::isfinite(velocity_)) velocity_ = 0;
    return std::nullopt;
  }
  if (!(distance <= kTapSlop)) return std::nullopt;  // a position that is not a number
  return Tap{x, y};
}

void MapScroll::wheel(double deltaY, int top) {
  if (!std::isfinite(deltaY)) return;
  setOffset(offset_ - deltaY, top);
}

void MapScroll::advance(double dt, int top) {
  offset_ += velocity_ * dt;
  velocity_ *= std::pow(kFlingDecay, dt);
  // Slower than a pixel a second the fling has stopped: what is left of it would move the map
  // by a third of a pixel at most, over many seconds, each step a new picture of the whole map.
  if (std::abs(velocity_) <= kStillVelocity) velocity_ = 0;
  setOffset(offset_, top);
}

std::optional<double> MapScroll::redrawStep(double now) const {
  const double since = now - drawnAt_;
  const bool due = std::abs(velocity_) > kStillVelocity || offset_ != drawnOffset_ ||
                   dragStart_.has_value() || since > kIdleRedraw;
  if (!due) return std::nullopt;
  // A clock that went back gives a zero step rather than a growing fling.
  return std::clamp(since, 0.0, kMaxDrawStep);
}

void MapScroll::markDrawn(double now) {
  drawnAt_ = now;
  drawnOffset_ = offset_;
}

}  // namespace pellora::map
