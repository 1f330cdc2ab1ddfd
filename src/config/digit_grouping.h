// Numbers written the way the player's locale groups them, as the moves bonus is.
#pragma once

#include <string>

namespace pellora {

// `value` in plain digits with `separator` between groups of three, counted from the right:
// groupDigits(1200, ",") is "1,200"; a negative value keeps its minus sign in front.
[[nodiscard]] std::string groupDigits(long long value, const std::string& separator);

// The thousands separator of the process's locale (as set in the environment), in UTF-8; ","
// when the locale cannot be read or does not group digits.
[[nodiscard]] std::string localeThousandsSeparator();

}  // namespace pellora
