// The access log: one JSON object a line per request, with the time, method, route, path,
// status, answer size and duration. Never a key, a body or a client's address.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace pellora::service {

struct AccessEntry {
  std::string_view method;
  std::string_view path;
  std::string_view route;
  int status = 0;
  std::uint64_t bytes = 0;  // the answer's body
  std::chrono::steady_clock::duration took{};
};

// The entry as one line of JSON, ending in "\n"; the method and path as printable ASCII, cut
// short.
[[nodiscard]] std::string accessLine(const AccessEntry& entry);

// Writes the line to `log` at once (nothing when `log` is null).
void writeAccessLine(std::FILE* log, const AccessEntry& entry);

}  // namespace pellora::service
