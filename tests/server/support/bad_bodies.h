// Bodies the service must refuse with 400, one per way a body can be wrong.
#pragma once

#include <string>
#include <vector>

namespace pellora::service::testing {

struct BadBody {
  const char* what;
  std::string body;
};

// Sync bodies, each otherwise like a good one for `key`.
[[nodiscard]] std::vector<BadBody> badSyncBodies(const std::string& key);

// Ping bodies.
[[nodiscard]] std::vector<BadBody> badHelloBodies();

}  // namespace pellora::service::testing
