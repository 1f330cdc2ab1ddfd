// TimerQueue: one-shot timers on the interface thread, driven by a Clock. Nothing runs by
// itself: the main loop (or a test) calls runDue between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/time/clock.h"

namespace pellora {

using TimerId = std::uint64_t;  // 0 is never a live timer

class TimerQueue {
 public:
  explicit TimerQueue(const Clock& clock) : clock_(clock) {}
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // Runs `callback` once, `delayMs` (negative counts as 0) after now. Returns its id.
  TimerId setTimeout(Millis delayMs, std::function<void()> callback);

  // Drops a pending timer; false when it already ran, was cancelled or never existed.
  bool cancel(TimerId id);

  // Runs every timer due by now, earliest first (equal times in the order they were set).
  // A timer set by a callback waits for the next call, even when it is already due.
  // Returns how many ran.
  int runDue();

  // When the earliest pending timer falls due, if any.
  [[nodiscard]] std::optional<Millis> nextDue() const;
  [[nodiscard]] std::size_t pending() const { return timers_.size(); }
  void clear() { timers_.clear(); }

 private:
  struct Timer {
    Millis due;
    TimerId id;  // ids rise, so they order timers set for the same moment
    std::function<void()> callback;
  };
  const Clock& clock_;
  std::vector<Timer> timers_;  // kept sorted by (due, id); a game has a handful at most
  TimerId lastId_ = 0;
};

}  // namespace pellora
