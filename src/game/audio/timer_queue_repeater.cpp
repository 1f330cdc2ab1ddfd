/*
 * Builds repeating calls from one-shot timeouts: every() stores a record and arms it, and fire()
 * plans and arms the next timeout before running the callback. Timeouts carry only the id and look
 * the record up again.
 */
#include "game/audio/timer_queue_repeater.h"

#include <algorithm>
#include <utility>

namespace pellora {

TimerQueueRepeater::~TimerQueueRepeater() {
  // Pending timeouts hold `this`, so none may outlive the object.
  for (auto& [id, repeat] : repeats_)
    queue_.cancel(repeat.armed);
}

RepeatingTimers::Id TimerQueueRepeater::every(int ms, std::function<void()> fn) {
  const Id id = ++lastId_;
  const Millis period = std::max(ms, 1);
  Repeat& repeat = repeats_[id];
  repeat.period = period;
  repeat.due = clock_.now() + period;
  repeat.fn = std::move(fn);
  arm(id, repeat);
  return id;
}

void TimerQueueRepeater::cancel(Id id) {
  const auto it = repeats_.find(id);
  if (it == repeats_.end()) return;
  queue_.cancel(it->second.armed);
  repeats_.erase(it);
}

void TimerQueueRepeater::arm(Id id, Repeat& repeat) {
  repeat.armed = queue_.setTimeout(repeat.due - clock_.now(), [this, id] { fire(id); });
}

void TimerQueueRepeater::fire(Id id) {
  const auto it = repeats_.find(id);
  if (it == repeats_.end()) return;
  Repeat& repeat = it->second;
  const Millis now = clock_.now();
  repeat.due += repeat.period;
  // With a period of 60 and a call due at 120, running at 130 plans 180, while running at 200
  // plans 260.
  if (repeat.due <= now) repeat.due = now + repeat.period;  // missed calls are dropped
  // Armed before the callback runs, so a cancel made inside it also removes this timeout.
  arm(id, repeat);
  const auto fn = repeat.fn;  // the call may cancel its own repeat
  fn();
}

}  // namespace pellora
