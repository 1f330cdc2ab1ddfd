// Starting a verified release's installer: the one place where the game hands a file to the
// system to run. On Windows the system shell opens it ("open", shown normally) in passive
// mode, with the program's own arguments passed on: a package through the system's msiexec
// ("/i", the package, "/passive", "/promptrestart", "AUTOLAUNCHAPP=True"), an installer
// program with "/P" and "/UPDATE". Elsewhere nothing is ever run: the start is refused.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pellora {

enum class InstallerType { program, package };

inline constexpr std::string_view kInstallUnsupported =
    "installing updates is not supported on this platform";

// Empty when the installer was started (the caller then ends the program); else why not.
[[nodiscard]] std::string startInstaller(const std::filesystem::path& installer,
                                         InstallerType type);

}  // namespace pellora
