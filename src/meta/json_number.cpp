/*
 * Converts a JSON number to long long, clamping what is too large or too small.
 */
#include "meta/json_number.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace pellora::meta {

std::optional<long long> wholeNumber(const nlohmann::ordered_json& value) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  // Tested first because is_number_integer is true for unsigned values too, and those above kMax
  // would not fit.
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    return n > static_cast<unsigned long long>(kMax) ? kMax : static_cast<long long>(n);
  }
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) {
    const double d = std::floor(value.get<double>());
    if (!std::isfinite(d)) return std::nullopt;
    // The bound lies just below 2^63, about 9.223e18, so the cast below stays in range.
    if (d >= 9.2e18) return kMax;
    if (d <= -9.2e18) return kMin;
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

}  // namespace pellora::meta
