// The daily usage ping: {"g": game, "p": platform, "n": 1 for the first ping of an
// installation, else 0}. It carries no identity, and none is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora::service {

struct Hello {
  std::string game;
  std::string platform;
  bool first = false;
  bool operator==(const Hello&) const = default;
};

// The ping read from its body; none when it is not that object with well-formed values.
[[nodiscard]] std::optional<Hello> readHelloBody(std::string_view text);

}  // namespace pellora::service
