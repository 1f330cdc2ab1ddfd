// The maker's side of a release, as the tests play it: key pairs made by the real minisign
// tool, and the release script (scripts/release.sh) run as a
// maker runs it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pellora::app::testing {

// A minisign key pair in files: `name`.pub and `name`.key in `folder`.
struct KeyPair {
  std::filesystem::path publicFile;
  std::filesystem::path secretFile;
  // The public key as the PELLORA_UPDATE_KEY setting holds it: base64 of the whole file.
  [[nodiscard]] std::string publicKeyText() const;
};

// Makes a key pair with minisign, the secret key kept without a password (a password makes
// every use of the key cost seconds of the processor's time).
[[nodiscard]] KeyPair makeKeyPair(const std::filesystem::path& folder, const std::string& name);

// Whether the minisign tool itself accepts `signatureFile` for `file` under `publicFile`.
[[nodiscard]] bool minisignVerifies(const std::filesystem::path& publicFile,
                                    const std::filesystem::path& file,
                                    const std::filesystem::path& signatureFile);

// What a command gave: its exit status (-1 when it did not end by itself) and its output,
// both streams together.
struct CommandRun {
  int status = -1;
  std::string output;
};

// Runs the release script with `args`, with the variables of `env` set for it alone.
[[nodiscard]] CommandRun runReleaseScript(
    const std::vector<std::string>& args,
    const std::vector<std::pair<std::string, std::string>>& env = {});

// The arguments of a release of `version` from `installer` into `content`, signed with
// `keys`, its files offered at `baseUrl`.
[[nodiscard]] std::vector<std::string> releaseArgs(const std::filesystem::path& installer,
                                                   const std::string& version,
                                                   const std::filesystem::path& content,
                                                   const KeyPair& keys, const std::string& baseUrl);

}  // namespace pellora::app::testing
