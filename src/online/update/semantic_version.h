// Semantic versions ("0.3.2", "1.0.0-rc.1+build.5") and their precedence: numbers compared as
// numbers, a pre-release below its release, pre-release identifiers compared one by one
// (numeric below alphanumeric, numbers by value, others in ASCII order, a shorter list below
// a longer one it starts), build metadata ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::online {

struct SemanticVersion {
  // Numbers kept as their digits (no leading zeros) so that no size overflows.
  std::string major, minor, patch;
  std::vector<std::string> preRelease;  // empty for a release
  std::string build;
};

// None when `text` is not a semantic version (no "v" in front, no leading zeros, no blanks).
[[nodiscard]] std::optional<SemanticVersion> parseSemanticVersion(std::string_view text);

// <0, 0, >0 as `a` has lower, equal or higher precedence than `b`.
[[nodiscard]] int compareVersions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace pellora::online
