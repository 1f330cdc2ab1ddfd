/*
 * Reads the program's arguments into either a serve command, a stats command or an error. One loop
 * handles both forms: a leading "stats" narrows the accepted options to the two that name a store,
 * and values gather in a local ServeCommand whichever form is used. Checks that involve several
 * options wait until the loop is done, because options may come in any order. The result's serve
 * or stats part is filled in last, so every early return carries just an error.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>

namespace pellora::service {

namespace {

// The whole text must be the number: "80x" stops early, "" and "+80" do not parse, and an
// overflowing value reports an error. The range is checked last, so "-1" parses but falls below a
// low of 0.
bool readNumber(const std::string& text, long low, long high, long& out) {
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && out >= low && out <= high;
}

// "a,b,c" as names: each 1 to 32 lower-case letters, digits or dashes.
bool readNames(const std::string& text, std::vector<std::string>& out) {
  out.clear();
  std::size_t start = 0;
  // The comparison includes the end so that a trailing comma is caught: for "a," the second round
  // starts at 2, finds an empty name and refuses. For "a,b" start goes 0, 2, 4 and the loop ends.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string name = text.substr(start, comma - start);
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    out.push_back(name);
    start = comma + 1;
  }
  return true;
}

}  // namespace

bool readListenAddress(const std::string& text, std::string& host, int& port) {
  // The last colon splits off the port, since an IPv6 host has colons of its own: "[::1]:8443"
  // gives host "::1" and port 8443.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.front() == '[') {
    // At least one character is needed between the brackets, so "[]" is refused.
    if (host.size() < 3 || host.back() != ']') return false;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return false;  // an IPv6 address needs its brackets
  }
  long number = 0;
  if (!readNumber(text.substr(colon + 1), 0, 65535, number)) return false;
  port = static_cast<int>(number);
  return true;
}

Command readCommandLine(const std::vector<std::string>& args) {
  Command command;
  const bool stats = !args.empty() && args[0] == "stats";
  ServeCommand serve;
  std::string listen;
  for (std::size_t i = stats ? 1 : 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // The two switches without a value are handled before the next argument is taken as one.
    if (!stats && name == "--fsync") {
      serve.fsync = true;
      continue;
    }
    if (!stats && name == "--no-access-log") {
      serve.accessLog = false;
      continue;
    }
    if (i + 1 >= args.size()) {
      command.error = "missing value after " + name;
      return command;
    }
    // Advancing i here makes the loop skip the value. Whatever follows is taken as the value, even
    // if it starts with "--", and a repeated option overwrites the earlier one.
    const std::string& value = args[++i];
    if (name == "--data") {
      serve.data = value;
    } else if (name == "--database") {
      serve.database = value;
    } else if (!stats && name == "--listen") {
      listen = value;
    } else if (!stats && name == "--content") {
      serve.content = value;
    } else if (!stats && name == "--tls-cert") {
      serve.certFile = value;
    } else if (!stats && name == "--tls-key") {
      serve.keyFile = value;
    } else if (!stats && name == "--workers") {
      long workers = 0;
      if (!readNumber(value, 1, 256, workers)) {
        command.error = "--workers takes a number from 1 to 256";
        return command;
      }
      serve.workers = static_cast<std::size_t>(workers);
    } else if (!stats && name == "--admin") {
      if (!readListenAddress(value, serve.adminHost, serve.adminPort)) {
        command.error = "--admin takes HOST:PORT, not " + value;
        return command;
      }
    } else if (!stats && (name == "--games" || name == "--platforms")) {
      if (!readNames(value, name == "--games" ? serve.games : serve.platforms)) {
        command.error = name + " takes names joined by commas, such as pellora,other";
        return command;
      }
    } else if (!stats && name == "--per-address") {
      long perAddress = 0;
      if (!readNumber(value, 1, 100000, perAddress)) {
        command.error = "--per-address takes a number from 1 to 100000";
        return command;
      }
      serve.perAddress = static_cast<std::size_t>(perAddress);
    } else {
      command.error = "unknown option " + name;
      return command;
    }
  }
  // Equal means both are missing or both are given; either way the store would be unclear.
  if (serve.data.empty() == serve.database.empty()) {
    command.error = "one of --data and --database is required";
    return command;
  }
  if (stats) {
    command.stats = StatsCommand{serve.data, serve.database};
    return command;
  }
  if (serve.fsync && !serve.database.empty()) {
    command.error = "--fsync is for --data; PostgreSQL's own settings make its commits durable";
    return command;
  }
  if (listen.empty() || serve.content.empty() || serve.certFile.empty() || serve.keyFile.empty()) {
    command.error = "--listen, --content, --tls-cert and --tls-key are required";
    return command;
  }
  // Parsed here rather than in the loop, so a missing --listen gets the message about required
  // options instead of this one.
  if (!readListenAddress(listen, serve.host, serve.port)) {
    command.error = "--listen takes HOST:PORT, not " + listen;
    return command;
  }
  command.serve = serve;
  return command;
}

}  // namespace pellora::service
