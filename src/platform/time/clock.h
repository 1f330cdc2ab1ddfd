// Clock: the monotonic time source of the interface thread, in milliseconds. The window uses
// the steady clock; tests and headless renders drive a ManualClock by hand.
#pragma once

#include <cstdint>

namespace pellora {

using Millis = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual Millis now() const = 0;  // never goes backwards
};

// The process's monotonic clock, counting from the moment it was made.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  [[nodiscard]] Millis now() const override;

 private:
  std::int64_t startNs_;
};

// Virtual time: stands still until advanced.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Millis start = 0) : now_(start) {}
  [[nodiscard]] Millis now() const override { return now_; }
  void advance(Millis ms) { now_ += ms > 0 ? ms : 0; }
  void setTo(Millis ms) { now_ = ms > now_ ? ms : now_; }  // moves forward only

 private:
  Millis now_;
};

}  // namespace pellora
