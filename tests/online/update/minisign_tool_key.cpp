// The test keys made and used by the real minisign tool (Linux builds).
#include <cstdlib>
#include <stdexcept>

#include "release_signer.h"

namespace pellora::online::testing {

namespace {

void run(const std::string& command) {
  // The tool's output is thrown away, so the command in the exception is all a failed test has to
  // go by. Any status but zero counts as a failure.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

}  // namespace

SigningKey::SigningKey(const std::filesystem::path& folder, const std::string& name)
    : publicFile_(folder / (name + ".pub")), secretFile_(folder / (name + ".key")) {
  std::filesystem::create_directories(folder);
  // `-W` makes the key without a password, so no prompt can hold up the run; `-f` replaces a pair
  // of the same name left in the folder.
  run(std::string(PELLORA_MINISIGN) + " -G -f -W -p " + shellWord(publicFile_.string()) + " -s " +
      shellWord(secretFile_.string()));
}

std::string SigningKey::publicKeyText() const {
  return toBase64(readBytes(publicFile_));
}

std::string SigningKey::sign(const std::filesystem::path& file, const std::string& trustedComment,
                             bool legacy) const {
  const std::filesystem::path signature = file.string() + ".minisig";
  // A signature from an earlier call goes first, so the text read back below can only come from
  // this run.
  std::filesystem::remove(signature);
  run(std::string(PELLORA_MINISIGN) + " -S " + (legacy ? "-l " : "") + "-s " +
      shellWord(secretFile_.string()) + " -m " + shellWord(file.string()) + " -x " +
      shellWord(signature.string()) + " -t " + shellWord(trustedComment));
  return toBase64(readBytes(signature));
}

}  // namespace pellora::online::testing
