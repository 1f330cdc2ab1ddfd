// The player key's two stored forms: "bk_" and 20 characters of the key alphabet (made by the
// game), or "bp_" and 24 lower-case letters or digits (older keys). Anything else is not a key.
#pragma once

#include <string_view>

namespace pellora {

// The 32 characters keys are written in: digits and lower-case letters without i, l, o, u.
inline constexpr std::string_view kKeyAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";

// True when `text` is a player key in one of its two stored forms, exactly.
[[nodiscard]] bool isStoredPlayerKey(std::string_view text);

}  // namespace pellora
