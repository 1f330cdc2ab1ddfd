// The service's workers: a fixed number of threads and a bounded queue of accepted
// connections. When the queue is full the acceptor waits, and further connections wait in
// the kernel's backlog instead of in memory.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pellora::service {

class WorkerPool final : public httplib::TaskQueue {
 public:
  WorkerPool(std::size_t workers, std::size_t queueLimit);
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void enqueue(std::function<void()> job) override;
  // Runs the jobs already queued, then joins the workers.
  void shutdown() override;

 private:
  void work();

  std::size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable hasJob_;
  std::condition_variable hasRoom_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pellora::service
