// How the lab names an argument in an error message: in double quotes, with every byte that
// could upset a terminal written as an escape, so that any argument prints on one line and
// nothing of it is taken by the terminal as a command.
#pragma once

#include <string>
#include <string_view>

namespace pellora::lab {

// `text` in double quotes: `"` and `\` get a backslash; line breaks and tabs are written
// \n, \r and \t; other control bytes, DEL, C1 controls, line separators, bidirectional marks
// and bytes that are not valid UTF-8 are written \xHH (one per byte). Other UTF-8 stays.
[[nodiscard]] std::string quoteArgument(std::string_view text);

}  // namespace pellora::lab
