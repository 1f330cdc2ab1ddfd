// The system's shell, which opens a file or an address the way the user has set up: a program
// runs, a web address goes to the default browser, mailto and tel to the mail or phone program.
// Windows only; elsewhere the shell is not used (SDL opens addresses there) and every call is
// refused. Which addresses may be opened is the caller's to decide (address_policy.h).
#pragma once

#include <string>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kShellUnsupported = "there is no system shell to open it with";

// Opens `target` (a file name or an address, UTF-8) with the verb "open", shown normally; a
// program gets `parameters` (UTF-8) as its command line. Both reach the system in UTF-16. The
// system shows no dialog of its own when it fails. Empty when it was opened; else why not.
[[nodiscard]] std::string shellOpen(std::string_view target, std::string_view parameters = {});

}  // namespace pellora
