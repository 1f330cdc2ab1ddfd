// TimerQueueRepeater: repeating timers on the interface thread's one-shot TimerQueue, for the
// music sequencer. Each call arms the next one a period after the last planned time, so the
// calls keep their pace when the loop runs a little late; after a long stall (the window
// hidden, a debugger) they pick up from now rather than firing the missed calls.
#pragma once

#include <map>

#include "game/audio/repeating_timers.h"
#include "platform/time/clock.h"
#include "platform/time/timer_queue.h"

namespace pellora {

class TimerQueueRepeater final : public RepeatingTimers {
 public:
  // Both must outlive the repeater.
  TimerQueueRepeater(const Clock& clock, TimerQueue& queue) : clock_(clock), queue_(queue) {}
  ~TimerQueueRepeater() override;  // takes its pending timers out of the queue
  TimerQueueRepeater(const TimerQueueRepeater&) = delete;
  TimerQueueRepeater& operator=(const TimerQueueRepeater&) = delete;

  Id every(int ms, std::function<void()> fn) override;  // a period below 1 ms counts as 1
  void cancel(Id id) override;

  [[nodiscard]] std::size_t active() const { return repeats_.size(); }

 private:
  struct Repeat {
    Millis period;
    Millis due;  // when the armed call is planned
    std::function<void()> fn;
    TimerId armed = 0;
  };
  void arm(Id id, Repeat& repeat);
  void fire(Id id);

  const Clock& clock_;
  TimerQueue& queue_;
  std::map<Id, Repeat> repeats_;
  Id lastId_ = 0;
};

}  // namespace pellora
