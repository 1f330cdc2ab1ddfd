/*
 * Counts running work under one mutex: `enter` adds one, the last copy of a ticket going away
 * subtracts it, and `drain` closes the entrance and waits for zero; this object must outlive its
 * tickets.
 */
#include "in_flight.h"

namespace pellora::service {

std::shared_ptr<void> InFlight::enter() {
  std::lock_guard lock(mutex_);
  if (draining_) return nullptr;
  ++running_;
  // The ticket owns nothing; its deleter is the count going down.
  return std::shared_ptr<void>(this, [](InFlight* self) { self->leave(); });
}

bool InFlight::draining() const {
  std::lock_guard lock(mutex_);
  return draining_;
}

bool InFlight::drain(std::chrono::steady_clock::duration limit) {
  std::unique_lock lock(mutex_);
  draining_ = true;
  return allGone_.wait_for(lock, limit, [this] { return running_ == 0; });
}

void InFlight::leave() {
  std::lock_guard lock(mutex_);
  if (--running_ == 0) allGone_.notify_all();
}

}  // namespace pellora::service
