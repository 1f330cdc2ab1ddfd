// Downloads being written, so that a stop can let them finish before the service closes
// their connections.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace pellora::service {

class InFlight {
 public:
  // A ticket held for as long as one download is being written; none once draining has
  // begun. Copies of the ticket count once.
  [[nodiscard]] std::shared_ptr<void> enter();

  [[nodiscard]] bool draining() const;

  // From now on `enter` refuses; waits until every ticket is gone or `limit` has passed.
  // True when all of them finished.
  bool drain(std::chrono::steady_clock::duration limit);

 private:
  void leave();

  mutable std::mutex mutex_;
  std::condition_variable allGone_;
  int running_ = 0;
  bool draining_ = false;
};

}  // namespace pellora::service
