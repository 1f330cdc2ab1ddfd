/*
 * Reads the steady clock as time since construction, so wall-clock changes do not move it.
 */
#include "platform/time/clock.h"

#include <chrono>

namespace pellora {

namespace {
std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SteadyClock::SteadyClock() : startNs_(steadyNs()) {}

Millis SteadyClock::now() const {
  // Drops the fraction: 1,999,999 ns gives 1.
  return (steadyNs() - startNs_) / 1'000'000;
}

}  // namespace pellora
