// Key names as the game's handlers know them ("Enter", "Escape", "ArrowLeft", " ", "a").
#pragma once

#include <cstdint>
#include <string>

namespace pellora {

// The name of an SDL key code; letters come lower case, the number pad's digits and plus as the
// digits and plus, unknown keys by SDL's own name.
[[nodiscard]] std::string keyName(std::int32_t sdlKeycode);

}  // namespace pellora
