/*
 * Keeps one-shot timers sorted by due time, then id, and runs them when `runDue` is called. Since
 * `setTimeout` inserts in that order, the first match in `runDue` is the earliest, and `nextDue`
 * need only look at the front.
 */
#include "platform/time/timer_queue.h"

#include <algorithm>

namespace pellora {

TimerId TimerQueue::setTimeout(Millis delayMs, std::function<void()> callback) {
  Timer timer{clock_.now() + std::max<Millis>(delayMs, 0), ++lastId_, std::move(callback)};
  auto at = std::upper_bound(
      timers_.begin(), timers_.end(), timer,
      [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
  timers_.insert(at, std::move(timer));
  return lastId_;
}

bool TimerQueue::cancel(TimerId id) {
  auto it =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

int TimerQueue::runDue() {
  const Millis now = clock_.now();
  // Timers set by callbacks get higher ids, so one that keeps setting itself with delay 0 cannot
  // hold the loop.
  const TimerId newest = lastId_;
  int ran = 0;
  for (;;) {
    // Callbacks may set or cancel timers, so look afresh each time.
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return t.due <= now && t.id <= newest; });
    if (it == timers_.end()) break;
    // Moved out and erased before the call, since the callback may change `timers_` and invalidate
    // `it`.
    auto callback = std::move(it->callback);
    timers_.erase(it);
    ++ran;
    if (callback) callback();
  }
  return ran;
}

std::optional<Millis> TimerQueue::nextDue() const {
  if (timers_.empty()) return std::nullopt;
  return timers_.front().due;
}

}  // namespace pellora
