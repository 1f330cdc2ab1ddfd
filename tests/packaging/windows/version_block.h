// The version block of a Windows program file, read from its bytes: a string's value by its
// key, and the numeric file and product versions.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace pellora::packaging::testing {

// The value of the string `key` ("ProductVersion") of the first version block in `program`;
// none when there is no such string.
[[nodiscard]] std::optional<std::string> versionString(const std::string& program,
                                                       const std::string& key);

// The numeric file and product versions of the block, each as four numbers ({0, 3, 3, 0}).
struct NumericVersions {
  std::array<int, 4> file{};
  std::array<int, 4> product{};
};
[[nodiscard]] std::optional<NumericVersions> numericVersions(const std::string& program);

}  // namespace pellora::packaging::testing
