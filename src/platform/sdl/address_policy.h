// Which addresses the game may hand to the system browser: http, https, mailto and tel only.
#pragma once

#include <string_view>

namespace pellora {

// True for "http://…", "https://…", "mailto:…" and "tel:…" (scheme in any case) with
// something after the prefix and no spaces or control characters anywhere.
[[nodiscard]] bool addressAllowed(std::string_view address);

}  // namespace pellora
