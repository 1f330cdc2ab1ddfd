// pellora-service: the game's web service. Serves the seasons file, the release manifest and
// files, cloud sync and the usage ping over HTTPS; keeps accounts in SQLite or PostgreSQL.
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "command_line.h"
#include "postgres_account_store.h"
#include "postgres_connection.h"
#include "service_metrics.h"
#include "sqlite_account_store.h"
#include "web_service.h"

namespace pellora::service {
namespace {

// Connections one instance keeps to PostgreSQL at most; database threads beyond it wait their
// turn.
constexpr std::size_t kMaxDatabaseConnections = 16;

// Gives the exit code for a start that failed; a command line that cannot be read ends with 2
// instead, in `main`.
int refuse(const std::string& why) {
  std::fprintf(stderr, "pellora-service: %s\n", why.c_str());
  return 1;
}

int printStats(const StatsCommand& command) {
  std::string error;
  std::unique_ptr<AccountStore> store;
  // No database string means SQLite in the data folder; `serve` chooses in the same way, so both
  // commands read the same accounts.
  if (command.database.empty()) {
    store = SqliteAccountStore::openForReading(command.data, error);
  } else {
    store = PostgresAccountStore::openForReading(command.database, error);
  }
  if (!store) return refuse(error);
  const auto stats = store->stats();
  if (!stats) {
    return refuse("cannot read the " + (command.database.empty()
                                            ? "database in " + command.data
                                            : describeDatabase(command.database)));
  }
  // The ordered kind of JSON keeps the members in the order they are added here, where the plain
  // kind would sort them by name.
  nlohmann::ordered_json out;
  out["keys"] = stats->keys;
  out["pings"] = nlohmann::ordered_json::array();
  for (const auto& count : stats->pings) {
    out["pings"].push_back({{"day", count.day},
                            {"game", count.game},
                            {"platform", count.platform},
                            {"first", count.first},
                            {"returning", count.returning}});
  }
  std::printf("%s\n", out.dump(2).c_str());
  return 0;
}

int serve(const ServeCommand& command) {
  // SIGTERM and SIGINT are taken by one thread below; every other thread starts with them
  // blocked. A peer that hangs up must not kill the process.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // A new thread inherits the signal mask of its maker, so this must come before the first thread
  // is started. A thread without the mask could receive SIGTERM and end the process at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  auto content = ContentFolder::open(command.content, error);
  if (!content) return refuse(error);
  std::unique_ptr<AccountStore> store;
  if (command.database.empty()) {
    const auto durability = command.fsync ? Durability::powerLoss : Durability::processCrash;
    store = SqliteAccountStore::open(command.data, durability, error);
  } else {
    // Every commit is as durable as the server's own settings make it; --fsync is for SQLite.
    PostgresSettings settings;
    // No more connections than workers could be in use: 4 workers get 4 connections, 40 workers
    // get 16.
    settings.connections = std::min(command.workers, kMaxDatabaseConnections);
    store = PostgresAccountStore::open(command.database, settings, error);
  }
  if (!store) return refuse(error);
  if (!command.database.empty()) {
    std::fprintf(stderr, "pellora-service: accounts in the %s\n",
                 describeDatabase(command.database).c_str());
  }
  WebServiceOptions options;
  options.host = command.host;
  options.port = command.port;
  options.certFile = command.certFile;
  options.keyFile = command.keyFile;
  options.databaseThreads = command.workers;
  options.limits.perAddress = command.perAddress;
  options.known = {command.games, command.platforms};
  options.adminHost = command.adminHost;
  options.adminPort = command.adminPort;
  // Locals are destroyed in reverse order, so the metrics, the store and the content declared
  // before the service are still there while it is torn down.
  ServiceMetrics metrics;
  options.metrics = &metrics;
  options.accessLog = command.accessLog ? stdout : nullptr;
  auto service = WebService::start(options, *store, *content, error);
  if (!service) return refuse(error);

  // A host with a colon in it is an IPv6 address, which needs brackets in a URL to keep its colons
  // apart from the one before the port.
  const std::string shown =
      command.host.find(':') != std::string::npos ? "[" + command.host + "]" : command.host;
  if (!command.adminHost.empty()) {
    const std::string admin = command.adminHost.find(':') != std::string::npos
                                  ? "[" + command.adminHost + "]"
                                  : command.adminHost;
    std::printf("pellora-service: admin on http://%s:%d\n", admin.c_str(), service->adminPort());
  }
  std::printf("pellora-service: listening on https://%s:%d\n", shown.c_str(), service->port());
  // Standard output is buffered in blocks when it goes to a pipe or a file; without the flush,
  // whoever waits for this line might not see it while the service runs.
  std::fflush(stdout);

  std::atomic<bool> running{true};
  std::thread stopper([&] {
    // The wait is 200 ms, so that the thread looks at `running` again about five times a second
    // and can end when the service stops without a signal.
    const timespec wait{0, 200'000'000};
    while (running) {
      // Gives the signal's number, or -1 when the time is up. Since the signal is taken here and
      // not in a handler, `stop` may lock and allocate.
      if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) {
        service->stop();
        return;
      }
    }
  });
  const bool served = service->run();
  // Must come before the join: when `run` returned by itself, the stopper would otherwise loop on
  // and the join would not end.
  running = false;
  stopper.join();
  std::fprintf(stderr, "pellora-service: stopped\n");
  return served ? 0 : 1;
}

}  // namespace
}  // namespace pellora::service

int main(int argc, char** argv) {
  using namespace pellora::service;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Command command = readCommandLine(args);
  if (command.stats) return printStats(*command.stats);
  if (command.serve) return serve(*command.serve);
  std::fprintf(stderr, "pellora-service: %s\n%s", command.error.c_str(), kUsage);
  return 2;
}
