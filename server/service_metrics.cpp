/*
 * Counts requests, their latency and syncs, and writes the figures out as Prometheus text. The
 * request figures change together under mutex_, so render sees a matching set; the sync and
 * connection counters are atomics and need no lock.
 */
#include "service_metrics.h"

#include <algorithm>
#include <cstdio>

namespace pellora::service {

namespace {

std::string number(double value) {
  char text[32];
  // Six significant digits: 0.0025 stays "0.0025" and 10.0 becomes "10".
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The text format wants these two lines once per metric, ahead of its samples.
void family(std::string& out, const char* name, const char* type, const char* help) {
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

}  // namespace

void ServiceMetrics::countRequest(Route route, int status,
                                  std::chrono::steady_clock::duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  // Finds the first bound not below the time, so a time equal to a bound falls in that bucket, as
  // "le" (less or equal) demands. 0.003 s lands in the 0.005 bucket; a time over 10 s has no
  // bucket and is seen in the +Inf line, the sum and the count.
  const auto bucket = std::lower_bound(kBuckets.begin(), kBuckets.end(), seconds);
  std::lock_guard lock(mutex_);
  ++requests_[{route, status}];
  if (bucket != kBuckets.end()) ++buckets_[static_cast<std::size_t>(bucket - kBuckets.begin())];
  ++observed_;
  seconds_ += seconds;
}

void ServiceMetrics::countSync(SeqStep step) {
  // The enum's value is the index, so SeqStep, the size of syncs_ and the names in render must be
  // kept in step.
  ++syncs_[static_cast<std::size_t>(step)];
}

std::string ServiceMetrics::render(const std::optional<PoolFigures>& pool) const {
  std::string out;
  {
    std::lock_guard lock(mutex_);
    family(out, "pellora_requests_total", "counter", "Requests answered, by route and status.");
    for (const auto& [key, count] : requests_) {
      out += "pellora_requests_total{route=\"" + std::string(routeName(key.first)) +
             "\",status=\"" + std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
    }
    family(out, "pellora_request_seconds", "histogram",
           "Time from a request's arrival to the end of its answer.");
    // Prometheus buckets include the ones below them, while buckets_ holds separate counts: 2, 0,
    // 1 are written as 2, 2, 3.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      cumulative += buckets_[i];
      out += "pellora_request_seconds_bucket{le=\"" + number(kBuckets[i]) + "\"} " +
             std::to_string(cumulative) + "\n";
    }
    out += "pellora_request_seconds_bucket{le=\"+Inf\"} " + std::to_string(observed_) + "\n";
    out += "pellora_request_seconds_sum " + number(seconds_) + "\n";
    out += "pellora_request_seconds_count " + std::to_string(observed_) + "\n";
  }
  family(out, "pellora_syncs_total", "counter",
         "Syncs stored, by how their number was read: applied (new), replayed (sent again "
         "after a lost answer), renumbered (from a reset record).");
  const char* kinds[] = {"applied", "replayed", "renumbered"};
  for (std::size_t i = 0; i < syncs_.size(); ++i) {
    out += std::string("pellora_syncs_total{kind=\"") + kinds[i] + "\"} " +
           std::to_string(syncs_[i].load()) + "\n";
  }
  family(out, "pellora_open_connections", "gauge", "Client connections open now.");
  out += "pellora_open_connections " + std::to_string(open_.load()) + "\n";
  // A store without a pool leaves these families out instead of reporting zeros.
  if (pool) {
    family(out, "pellora_db_pool_connections", "gauge", "Database connections open now.");
    out += "pellora_db_pool_connections " + std::to_string(pool->open) + "\n";
    family(out, "pellora_db_pool_in_use", "gauge", "Database connections lent out now.");
    out += "pellora_db_pool_in_use " + std::to_string(pool->inUse) + "\n";
    family(out, "pellora_db_pool_waits_total", "counter",
           "Times a request had to wait for a database connection.");
    out += "pellora_db_pool_waits_total " + std::to_string(pool->waits) + "\n";
    family(out, "pellora_db_pool_timeouts_total", "counter",
           "Times a request gave up waiting for a database connection.");
    out += "pellora_db_pool_timeouts_total " + std::to_string(pool->timeouts) + "\n";
  }
  return out;
}

}  // namespace pellora::service
