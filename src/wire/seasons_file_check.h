// The seasons file's acceptance test, shared by the game (cached and refreshed copies) and the
// web service (the file it serves). Deliberately shallow: fields it does not test are the
// calendar's business and are used as they come.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace pellora {

// True when `value` is an object whose `v` is the number 1, whose `seasons` is a list (empty
// allowed), and every season has an `id` of 2 to 24 characters of a-z, 0-9 and "-", a text
// `name`, and a `palette` object whose `base` is "#" and six hexadecimal digits (either case).
// Nothing else is tested.
[[nodiscard]] bool isValidSeasonsFile(const nlohmann::json& value);

// The same test on a JSON text; text that is not JSON is not a valid file.
[[nodiscard]] bool isValidSeasonsFileText(std::string_view text);

}  // namespace pellora
