#include "platform/time/timer_group.h"

#include <algorithm>
#include <memory>

namespace pellora {

TimerId TimerGroup::setTimeout(Millis delayMs, std::function<void()> callback) {
  // The queue names the timer only once it is set; the callback learns its id through `slot`.
  auto slot = std::make_shared<TimerId>(0);
  const TimerId id = queue_.setTimeout(delayMs, [this, slot, run = std::move(callback)] {
    // Leave the group first: the callback may end the group's owner, and the group with it.
    std::erase(ids_, *slot);
    if (run) run();
  });
  *slot = id;
  ids_.push_back(id);
  return id;
}

bool TimerGroup::cancel(TimerId id) {
  if (std::erase(ids_, id) == 0) return false;
  return queue_.cancel(id);
}

void TimerGroup::cancelAll() {
  for (const TimerId id : ids_)
    queue_.cancel(id);
  ids_.clear();
}

}  // namespace pellora
