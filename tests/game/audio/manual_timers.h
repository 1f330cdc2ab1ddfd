// ManualTimers: repeating timers on virtual time, advanced by hand.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "game/audio/repeating_timers.h"

namespace pellora {

class ManualTimers final : public RepeatingTimers {
 public:
  Id every(int ms, std::function<void()> fn) override {
    timers_.push_back({++lastId_, ms, now_ + ms, std::move(fn)});
    return lastId_;
  }
  void cancel(Id id) override {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
  }

  // Moves virtual time on by `ms`, running every call that falls due, earliest first.
  void advance(long ms) {
    const long until = now_ + ms;
    for (;;) {
      auto next = std::min_element(timers_.begin(), timers_.end(),
                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
      if (next == timers_.end() || next->due > until) break;
      now_ = next->due;
      next->due += next->period;
      const auto fn = next->fn;  // the call may cancel its own timer
      fn();
      ++calls_;
    }
    now_ = until;
  }

  [[nodiscard]] std::size_t active() const { return timers_.size(); }
  [[nodiscard]] long calls() const { return calls_; }

 private:
  struct Timer {
    Id id;
    long period;
    long due;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
  Id lastId_ = 0;
  long now_ = 0;
  long calls_ = 0;
};

}  // namespace pellora
