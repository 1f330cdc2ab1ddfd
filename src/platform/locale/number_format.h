// The player's own number format, where the system keeps one apart from the C++ locale.
#pragma once

#include <optional>
#include <string>

namespace pellora {

// The thousands separator of the user's regional settings, in UTF-8. Windows keeps it in the
// user's locale settings, which the C++ library there cannot read (it knows only the "C"
// locale); elsewhere the environment's locale says it and this gives none.
[[nodiscard]] std::optional<std::string> systemThousandsSeparator();

}  // namespace pellora
