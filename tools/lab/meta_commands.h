// The meta layer's lab commands: the season and next event on a day, the reward track of
// that day's season and the cosmetics catalogue, each as one line of JSON.
//
//   pellora-lab season YYYY-MM-DD [--file F]   {"season": S or null, "next": N or null}
//   pellora-lab track YYYY-MM-DD [--file F]    {"season": id or null, "tiers": [...]}
//   pellora-lab catalogue [--file F]           [{"id", "slot", "name", "palette", ...}, ...]
//
// Dates are local calendar days, the clock standing at noon; F is a seasons file used instead
// of the built-in one.
#pragma once

#include <string>
#include <vector>

#include "lab.h"

namespace pellora::lab {

[[nodiscard]] Outcome seasonCommand(const std::vector<std::string>& args);
[[nodiscard]] Outcome trackCommand(const std::vector<std::string>& args);
[[nodiscard]] Outcome catalogueCommand(const std::vector<std::string>& args);

}  // namespace pellora::lab
