/*
 * Hands queued jobs, oldest first, to a fixed set of threads; one mutex guards the deque and
 * `stopping_`, two condition variables signal work and room.
 */
#include "worker_pool.h"

namespace pellora::service {

// A limit of 0 becomes 1, as `enqueue` would otherwise find no room until a stop.
WorkerPool::WorkerPool(std::size_t workers, std::size_t queueLimit)
    : queueLimit_(queueLimit == 0 ? 1 : queueLimit) {
  for (std::size_t i = 0; i < workers; ++i)
    threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  shutdown();
}

void WorkerPool::enqueue(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  hasRoom_.wait(lock, [this] { return jobs_.size() < queueLimit_ || stopping_; });
  jobs_.push_back(std::move(job));
  hasJob_.notify_one();
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    // Lets the destructor follow an explicit shutdown.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  hasJob_.notify_all();
  hasRoom_.notify_all();
  // Joined with the mutex released, since the workers need it to empty the queue.
  for (auto& thread : threads_)
    thread.join();
  threads_.clear();
}

void WorkerPool::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      hasJob_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
      if (jobs_.empty()) return;  // stopping, and nothing left to finish
      // Taken under the lock but run outside it, so that jobs can overlap.
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    hasRoom_.notify_one();
    job();  // a connection: its requests, then the socket is closed
  }
}

}  // namespace pellora::service
