// TimerGroup: the timers one object sets on the interface thread's timer queue, cancelled
// together when the object goes. An object whose delayed steps capture it (`this`, its
// members) owns a group and sets those timers through it, so that none of them can run
// after it is gone. The group must not outlive its queue.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/time/timer_queue.h"

namespace pellora {

class TimerGroup {
 public:
  explicit TimerGroup(TimerQueue& queue) : queue_(queue) {}
  ~TimerGroup() { cancelAll(); }
  TimerGroup(const TimerGroup&) = delete;
  TimerGroup& operator=(const TimerGroup&) = delete;

  // Runs `callback` once, `delayMs` from now, as the queue does; the id is the queue's.
  TimerId setTimeout(Millis delayMs, std::function<void()> callback);
  // Drops one pending timer of the group; false when it ran, was cancelled or is not ours.
  bool cancel(TimerId id);
  // Drops every pending timer of the group.
  void cancelAll();
  // How many of the group's timers have yet to run.
  [[nodiscard]] std::size_t pending() const { return ids_.size(); }

 private:
  TimerQueue& queue_;
  std::vector<TimerId> ids_;  // pending only: a timer leaves as it runs
};

}  // namespace pellora
