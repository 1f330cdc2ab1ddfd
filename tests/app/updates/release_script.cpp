/*
 * Runs the minisign tool and the release script as shell commands and gathers what they print.
 * Paths and values are quoted with shellWord, the parts are joined into one command line, and
 * runCommand hands it to the shell. The exit status then decides: makeKeyPair throws on anything
 * but 0, minisignVerifies turns 0 into true, and runReleaseScript leaves the judgement to its
 * caller.
 */
#include "release_script.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "release_signer.h"

namespace pellora::app::testing {

using online::testing::shellWord;

namespace {

CommandRun runCommand(const std::string& command) {
  CommandRun result;
  // The parentheses make the redirections hold for the whole command. A tool that asks for input
  // meets its end at once instead of waiting.
  FILE* pipe = popen(("(" + command + ") </dev/null 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char chunk[4096];
  std::size_t n = 0;
  // Reads to the end before pclose, which closes the pipe and would cut off a command still
  // writing.
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
    result.output.append(chunk, n);
  const int raw = pclose(pipe);
  // A script that ends with exit 2 gives 2 here; a failed pclose or a shell killed by a signal
  // gives -1.
  result.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace

std::string KeyPair::publicKeyText() const {
  return online::testing::toBase64(online::testing::readBytes(publicFile));
}

KeyPair makeKeyPair(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::create_directories(folder);
  KeyPair keys{folder / (name + ".pub"), folder / (name + ".key")};
  std::string command = PELLORA_MINISIGN;
  command += " -G -f -W -p ";
  command += shellWord(keys.publicFile.string());
  command += " -s ";
  command += shellWord(keys.secretFile.string());
  const CommandRun run = runCommand(command);
  if (run.status != 0) throw std::runtime_error("no key pair: " + run.output);
  return keys;
}

bool minisignVerifies(const std::filesystem::path& publicFile, const std::filesystem::path& file,
                      const std::filesystem::path& signatureFile) {
  return runCommand(std::string(PELLORA_MINISIGN) + " -V -q -p " + shellWord(publicFile.string()) +
                    " -m " + shellWord(file.string()) + " -x " + shellWord(signatureFile.string()))
             .status == 0;
}

CommandRun runReleaseScript(const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env) {
  std::string command = "env";
  for (const auto& [key, value] : env) {
    command += ' ';
    // The key goes in unquoted, so it must be a plain variable name.
    command += key;
    command += '=';
    command += shellWord(value);
  }
  command += ' ';
  command += shellWord(PELLORA_RELEASE_SCRIPT);
  for (const std::string& arg : args) {
    command += ' ';
    command += shellWord(arg);
  }
  return runCommand(command);
}

std::vector<std::string> releaseArgs(const std::filesystem::path& installer,
                                     const std::string& version,
                                     const std::filesystem::path& content, const KeyPair& keys,
                                     const std::string& baseUrl) {
  return {"--installer",  installer.string(),       "--version",    version,
          "--content",    content.string(),         "--public-key", keys.publicFile.string(),
          "--secret-key", keys.secretFile.string(), "--base-url",   baseUrl};
}

}  // namespace pellora::app::testing
