// The local calendar date, as the player's clock and time zone give it.
#pragma once

#include <string>

namespace pellora {

// Today's local date as a day key, "YYYY-MM-DD".
[[nodiscard]] std::string localDayKey();

}  // namespace pellora
