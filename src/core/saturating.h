// Counters that stop at their limit instead of wrapping: a count read from a stored record may
// already stand at the edge of its type, and one more must not turn it negative.
#pragma once

#include <limits>

namespace pellora {

// a + b, held within the range of int.
[[nodiscard]] constexpr int saturatingAdd(int a, int b) {
  if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
  if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
  return a + b;
}

}  // namespace pellora
