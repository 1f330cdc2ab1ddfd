// The service's counters, read by the admin listener's /metrics in the Prometheus text format:
// requests by route and status, their latency, syncs by how their number was read, open
// connections, and the database pool.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "account_store.h"
#include "routes.h"

namespace pellora::service {

class ServiceMetrics {
 public:
  // Upper bounds of the latency histogram's buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

  void countRequest(Route route, int status, std::chrono::steady_clock::duration took);
  void countSync(SeqStep step);
  void connectionOpened() { ++open_; }
  void connectionClosed() { --open_; }

  // Everything as Prometheus text; the pool's figures when the store has a pool.
  [[nodiscard]] std::string render(const std::optional<PoolFigures>& pool) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<Route, int>, std::uint64_t> requests_;
  std::array<std::uint64_t, kBuckets.size()> buckets_{};  // not cumulative
  std::uint64_t observed_ = 0;
  double seconds_ = 0;
  std::array<std::atomic<std::uint64_t>, 3> syncs_{};  // fresh, replay, renumbered
  std::atomic<std::int64_t> open_{0};
};

}  // namespace pellora::service
