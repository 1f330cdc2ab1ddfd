/*
 * Keeps a short list of events sorted by time and reads a parameter's value out of it. The two
 * public setters refuse unusable values and leave ordering, capacity and time checks to insert.
 * valueAt and fill both ask stretchAt which piece of the timeline holds a time and then evaluate
 * that piece, so single reads and whole buffers follow the same rules.
 */
#include "game/audio/param_timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellora {

bool ParamTimeline::setValueAtTime(double value, double time) {
  if (!std::isfinite(value)) return false;
  return insert({Kind::set, value, time});
}

bool ParamTimeline::exponentialRampToValueAtTime(double value, double time) {
  if (!std::isfinite(value) || value == 0) return false;
  return insert({Kind::ramp, value, time});
}

bool ParamTimeline::insert(Event event) {
  if (count_ == kCapacity || !std::isfinite(event.time) || event.time < 0) return false;
  // Later events move up one place to open a gap. The strict comparison stops behind events of
  // equal time, so these stay in the order they were added.
  int at = count_;
  while (at > 0 && events_[at - 1].time > event.time) {
    events_[at] = events_[at - 1];
    --at;
  }
  events_[at] = event;
  ++count_;
  return true;
}

double ParamTimeline::Stretch::at(double time) const {
  // A ratio of zero or below has no real power curve, so such a ramp stays at v0 until the next
  // stretch begins.
  if (!ramp || v0 * v1 <= 0) return v0;
  return v0 * std::pow(v1 / v0, (time - t0) / (t1 - t0));
}

ParamTimeline::Stretch ParamTimeline::stretchAt(double time) const {
  int next = 0;  // the first event still ahead of `time`
  // An event exactly at `time` counts as passed. A ramp found ahead therefore ends strictly after
  // `time`, which keeps t1 - t0 above zero for the division in at().
  while (next < count_ && events_[next].time <= time)
    ++next;
  Stretch s;
  s.v0 = next > 0 ? events_[next - 1].value : default_;
  s.t0 = next > 0 ? events_[next - 1].time : 0;
  s.end = next < count_ ? events_[next].time : std::numeric_limits<double>::infinity();
  if (next < count_ && events_[next].kind == Kind::ramp) {
    s.ramp = true;
    s.v1 = events_[next].value;
    s.t1 = events_[next].time;
  }
  return s;
}

double ParamTimeline::valueAt(double time) const {
  return stretchAt(time).at(time);
}

void ParamTimeline::fill(std::int64_t firstFrame, int count, double sampleRate, float* out) const {
  int i = 0;
  while (i < count) {
    const std::int64_t frame = firstFrame + i;
    const double time = static_cast<double>(frame) / sampleRate;
    const Stretch s = stretchAt(time);
    int run = count - i;
    if (std::isfinite(s.end)) {
      // Frames before the first frame at or after `end` belong to this stretch; at least one
      // does, whatever the rounding, so the loop always moves on.
      const auto endFrame = static_cast<std::int64_t>(std::ceil(s.end * sampleRate));
      run = static_cast<int>(std::clamp<std::int64_t>(endFrame - frame, 1, count - i));
    }
    double value = s.at(time);
    // Ratio between neighbouring frames: a ramp from 1 to 16 lasting four frames gives 16^(1/4) =
    // 2, so the frames read 1, 2, 4, 8 and the next stretch starts at 16.
    const double step =
        s.ramp && s.v0 * s.v1 > 0 ? std::pow(s.v1 / s.v0, 1 / ((s.t1 - s.t0) * sampleRate)) : 1;
    for (int k = 0; k < run; ++k) {
      out[i + k] = static_cast<float>(value);
      value *= step;
    }
    i += run;
  }
}

}  // namespace pellora
