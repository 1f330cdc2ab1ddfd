// Syncs per second and latency of the real service: N game clients on keep-alive TLS
// connections to loopback, each syncing its own key as fast as answers come. Bounded: each
// run lasts about its minimum time, then the service is stopped. It runs on SQLite, and when
// PELLORA_TEST_POSTGRES_URL names a server also on PostgreSQL with one and with two instances
// (clients spread over both):
//
//   build/bench/server/pellora-bench-service
//   PELLORA_PG_DURABLE=1 scripts/pg.sh run build/bench/server/pellora-bench-service
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "support/service_fixture.h"

namespace pellora::service::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The service under load, started by main before the runs and stopped after them, and the
// other instances over the same store.
ServiceFixture* running = nullptr;
std::vector<ServiceProcess*> instances;

std::mutex latencyMutex;
std::vector<double> latencies;  // milliseconds, every sync of the current run

// CPU time a service process has used so far, in microseconds (Linux /proc).
double processCpuMicros(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  }
  return ticks * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Of every instance (not the database server's).
double serviceCpuMicros() {
  double total = 0;
  for (const ServiceProcess* instance : instances)
    total += processCpuMicros(instance->pid());
  return total;
}

double cpuAtStart = 0;

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

void syncs(benchmark::State& state) {
  ServiceFixture& fixture = *running;
  if (state.thread_index() == 0) {
    std::lock_guard lock(latencyMutex);
    latencies.clear();
    cpuAtStart = serviceCpuMicros();
  }
  const ServiceProcess& instance =
      *instances[static_cast<std::size_t>(state.thread_index()) % instances.size()];
  HttpsClient http(fixture.certs.caFile, instance.port());
  SyncRequest request;
  request.player = testKey(1000 + state.thread_index());
  request.device = "bench" + std::to_string(1000000 + state.thread_index());
  request.inv = {"winter-board", "fx-winter"};
  request.seasons = {{"winter-2026", {{"pts", 40}, {"free", {0, 1}}, {"prem", {1}}}}};
  request.daily = {{"last", "2026-12-01"}, {"step", 1}, {"total", 1}};
  request.seq = 1'000'000 * (1 + static_cast<std::int64_t>(state.range(0)));
  http.post("/api/sync", request.body());  // connect and make the account outside the timing
  for (auto _ : state) {
    ++request.seq;
    request.delta = request.seq % 7 - 3;
    const auto began = Clock::now();
    const Reply reply = http.post("/api/sync", request.body());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    if (reply.status != 200) {
      state.SkipWithError("a sync was not answered");
      break;
    }
    std::lock_guard lock(latencyMutex);
    latencies.push_back(ms);
  }
  state.SetItemsProcessed(state.iterations());
  // All threads have left their loops (the run ends on a barrier): thread 0 reports for all.
  if (state.thread_index() == 0) {
    std::lock_guard lock(latencyMutex);
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    // The service's own CPU per sync (setup syncs included, a small excess).
    state.counters["service_cpu_us"] =
        (serviceCpuMicros() - cpuAtStart) / static_cast<double>(latencies.size());
  }
}

// One set of runs: the store, and how many instances share it.
void runOn(StoreKind store, int instanceCount, const std::string& label,
           benchmark::BenchmarkReporter& reporter) {
  ServiceFixture fixture(store);
  fixture.start();
  std::vector<std::unique_ptr<ServiceProcess>> more;
  running = &fixture;
  instances = {fixture.service.get()};
  for (int i = 1; i < instanceCount; ++i) {
    more.push_back(fixture.startInstance());
    instances.push_back(more.back().get());
  }
  for (int clients : {1, 4, 16}) {
    benchmark::RegisterBenchmark(("syncs/" + label).c_str(), syncs)
        ->Arg(clients)
        ->Threads(clients)
        ->MinTime(clients == 1   ? 1.0
                  : clients == 4 ? 1.5
                                 : 2.0)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::ClearRegisteredBenchmarks();
  for (auto& instance : more)
    instance->terminate();
  fixture.service->terminate();
}

}  // namespace
}  // namespace pellora::service::testing

int main(int argc, char** argv) {
  using namespace pellora::service::testing;
  benchmark::Initialize(&argc, argv);
  // One reporter for every set (the library's own cannot be used for a second set).
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  runOn(StoreKind::sqlite, 1, "sqlite", reporter);
  if (!testPostgresUrl().empty()) {
    runOn(StoreKind::postgres, 1, "postgresql/1-instance", reporter);
    runOn(StoreKind::postgres, 2, "postgresql/2-instances", reporter);
  }
  benchmark::Shutdown();
  return 0;
}
