// The level lab's release check, run as the lab runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "lab.h"
#include "release_signer.h"
#include "support/test_folder.h"

namespace pellora::online {
namespace {

using service::testing::TestFolder;
using testing::SigningKey;
using testing::writeBytes;

// Two signatures cover the same file, one naming version 0.3.3 and one naming none. Each argument
// list runs through the lab and must give exactly the listed verdict.
TEST(LabVerify, PrintsTheVerdictAsJson) {
  TestFolder folder;
  const SigningKey key(folder.path(), "maker");
  const std::string file = (folder / "setup.exe").string();
  writeBytes(file, "MZ release");
  const std::string signature = key.sign(file, "timestamp:1 version:0.3.3");
  // With no version token this signature still passes a plain check; only --version turns the
  // missing token into an error.
  const std::string plain = key.sign(file, "timestamp:1 file:setup.exe");

  struct Case {
    std::vector<std::string> args;
    nlohmann::json out;
  };
  const std::vector<Case> cases = {
      {{"verify", file, signature, key.publicKeyText()}, {{"ok", true}}},
      {{"verify", file, signature, key.publicKeyText(), "--version", "0.3.3"}, {{"ok", true}}},
      {{"verify", file, signature, key.publicKeyText(), "--version", "0.3.4"},
       {{"ok", false}, {"error", "the signature is for version 0.3.3, not 0.3.4"}}},
      {{"verify", file, plain, key.publicKeyText()}, {{"ok", true}}},
      {{"verify", file, plain, key.publicKeyText(), "--version", "0.3.3"},
       {{"ok", false},
        {"error", "the signature does not name the version it was signed for (version:0.3.3)"}}},
      {{"verify", file, "@@", key.publicKeyText()},
       {{"ok", false}, {"error", "the signature is not valid base64"}}},
  };
  for (const Case& c : cases) {
    const lab::Outcome outcome = lab::run(c.args);
    // A refused signature is still an answered question, so the status is 0 for both verdicts and
    // a caller has to read "ok".
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Comparing parsed JSON leaves spacing and field order free, but an extra or missing field
    // fails the case.
    EXPECT_EQ(nlohmann::json::parse(outcome.out), c.out) << outcome.out;
  }
}

// As with the seasons file of --file: one line on standard error, status 2, nothing printed.
TEST(LabVerify, AReleaseFileThatCannotBeReadIsBadInput) {
  TestFolder folder;
  const SigningKey key(folder.path(), "maker");
  const std::string file = (folder / "setup.exe").string();
  writeBytes(file, "MZ release");
  const std::string signature = key.sign(file, "timestamp:1 version:0.3.3");
  // The first path was never written, the second exists but is a folder; both must end the same
  // way.
  for (const std::string& unreadable : {file + ".none", folder.path().string()}) {
    SCOPED_TRACE(unreadable);
    const lab::Outcome outcome = lab::run({"verify", unreadable, signature, key.publicKeyText()});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("cannot read the release file ")) << outcome.err;
    EXPECT_NE(outcome.err.find(unreadable), std::string::npos) << outcome.err;
    // Even a newline at the very end of the error text would fail here.
    EXPECT_EQ(outcome.err.find('\n'), std::string::npos) << "one line";
  }
}

TEST(LabVerify, BadArgumentsExitTwo) {
  // In turn: no operands, a missing key, an option without its value, a misspelled option and one
  // argument too many.
  const std::vector<std::vector<std::string>> bad = {
      {"verify"},
      {"verify", "f", "s"},
      {"verify", "f", "s", "k", "--version"},
      {"verify", "f", "s", "k", "--versions", "1.0.0"},
      {"verify", "f", "s", "k", "--version", "1.0.0", "x"},
  };
  for (const auto& args : bad) {
    const lab::Outcome outcome = lab::run(args);
    // The lists hold 1, 3, 5, 6 and 7 arguments, so the printed size alone tells which one failed.
    EXPECT_EQ(outcome.status, 2) << args.size();
    EXPECT_EQ(outcome.out, "");
    // The usage text sets this status 2 apart from the one for an unreadable release file.
    EXPECT_NE(outcome.err.find("usage: pellora-lab verify"), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace pellora::online
