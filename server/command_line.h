// The service's command line:
//   pellora-service --listen HOST:PORT --data DIR --content DIR --tls-cert FILE --tls-key FILE
//                   [--workers N] [--fsync] [--no-access-log]
//   pellora-service stats --data DIR
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellora::service {

struct ServeCommand {
  std::string host;
  int port = 0;
  std::string data;
  std::string content;
  std::string certFile;
  std::string keyFile;
  std::size_t workers = 32;
  bool fsync = false;  // every commit also survives a power loss (much slower)
  bool accessLog = true;
};

struct StatsCommand {
  std::string data;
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
    "usage: pellora-service --listen HOST:PORT --data DIR --content DIR --tls-cert FILE "
    "--tls-key FILE [--workers N] [--fsync] [--no-access-log]\n"
    "       pellora-service stats --data DIR\n";

}  // namespace pellora::service
