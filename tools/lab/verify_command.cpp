/*
 * Turns a command line into a minisign check of one file and prints the verdict as JSON. The
 * argument count and the file are tested first, so a verdict is reached only for a regular file
 * that could be opened.
 */
#include "verify_command.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "online/update/minisign.h"
#include "online/update/release_archive.h"
#include "quoted.h"

namespace pellora::lab {

namespace {

constexpr const char* kUsage = "usage: pellora-lab verify FILE SIGNATURE PUBKEY [--version V]";

}  // namespace

Outcome verifyCommand(const std::vector<std::string>& args) {
  // args[0] is the command's name, so the three values make 4 and --version V makes 6; a --version
  // without its value makes 5 and gets the usage line.
  if (args.size() != 4 && args.size() != 6) return Outcome{2, {}, kUsage};
  std::optional<std::string> version;
  if (args.size() == 6) {
    if (args[4] != "--version") return Outcome{2, {}, kUsage};
    version = args[5];
  }
  // A file that cannot be read is a wrong argument, not a release that fails its check.
  std::error_code error;
  if (!std::filesystem::is_regular_file(args[1], error) ||
      !std::ifstream(args[1], std::ios::binary)) {
    return Outcome{2, {}, "cannot read the release file " + quoteArgument(args[1])};
  }
  const online::Verdict verdict =
      online::verifyMinisignFile(args[1], args[2], args[3], version, online::kMaxReleaseBytes);
  nlohmann::ordered_json out = {{"ok", verdict.ok()}};
  if (!verdict.ok()) out["error"] = verdict.error;
  return Outcome{0, out.dump(), {}};
}

}  // namespace pellora::lab
