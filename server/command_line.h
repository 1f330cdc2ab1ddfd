// The service's command line:
//   pellora-service --listen HOST:PORT (--data DIR | --database URL) --content DIR
//                   --tls-cert FILE --tls-key FILE [--workers N] [--per-address N] [--fsync]
//                   [--no-access-log] [--admin HOST:PORT] [--games LIST] [--platforms LIST]
//   pellora-service stats (--data DIR | --database URL)
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellora::service {

struct ServeCommand {
  std::string host;
  int port = 0;
  std::string data;      // SQLite: the folder of service.db
  std::string database;  // or PostgreSQL: a connection string (may hold a password)
  std::string content;
  std::string certFile;
  std::string keyFile;
  std::size_t workers = 8;      // threads that wait on the database
  std::size_t perAddress = 64;  // open connections from one client address
  std::string adminHost;        // --admin HOST:PORT; empty: no admin listener
  int adminPort = 0;
  std::vector<std::string> games{"pellora"};      // --games a,b
  std::vector<std::string> platforms{"windows"};  // --platforms a,b
  bool fsync = false;  // every commit also survives a power loss (much slower)
  bool accessLog = true;
};

struct StatsCommand {
  std::string data;
  std::string database;
};

struct Command {
  std::optional<ServeCommand> serve;
  std::optional<StatsCommand> stats;
  std::string error;  // set when neither could be read
};

// Reads the arguments after the program name.
[[nodiscard]] Command readCommandLine(const std::vector<std::string>& args);

// "HOST:PORT", with "[v6]:PORT" for IPv6 addresses; port 0 to 65535.
[[nodiscard]] bool readListenAddress(const std::string& text, std::string& host, int& port);

inline constexpr const char* kUsage =
    "usage: pellora-service --listen HOST:PORT (--data DIR | --database URL) --content DIR "
    "--tls-cert FILE --tls-key FILE [--workers N] [--per-address N] [--fsync] "
    "[--no-access-log] [--admin HOST:PORT] [--games LIST] [--platforms LIST]\n"
    "       pellora-service stats (--data DIR | --database URL)\n";

}  // namespace pellora::service
