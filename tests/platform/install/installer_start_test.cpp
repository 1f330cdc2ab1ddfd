// Starting a verified release's installer. On Windows the stand-in recorder plays the
// installer program, from a player's folder, and records what it was started with.
#include "platform/install/installer_start.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <shellapi.h>

#include "platform/launch/recorded_start.h"
#include "support/user_folder.h"
#endif

namespace pellora {
namespace {

#if defined(_WIN32)

namespace fs = std::filesystem;
using testing_support::recordedArguments;
using testing_support::recorderProgram;
using testing_support::UserFolder;

// This program's own arguments (the installer gets them after its own), in UTF-8.
std::vector<std::string> ownArguments() {
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const std::u8string text = fs::path(args[i]).u8string();
    out.emplace_back(text.begin(), text.end());
  }
  LocalFree(args);
  return out;
}

TEST(InstallerStart, AnInstallerProgramInAPlayersFolderStartsPassiveAsAnUpdate) {
  const UserFolder folder("install");
  const fs::path installer = folder.path() / "pellora setup 0.3.3.exe";
  fs::copy_file(recorderProgram(), installer);

  ASSERT_EQ(startInstaller(installer, InstallerType::program), "");
  std::vector<std::string> expected = {"/P", "/UPDATE"};
  for (std::string& arg : ownArguments())
    expected.push_back(std::move(arg));
  EXPECT_EQ(recordedArguments(installer), expected);
}

TEST(InstallerStart, AnInstallerThatIsNotThereFailsAndSaysWhy) {
  const UserFolder folder("install");
  const std::string why = startInstaller(folder.path() / "gone.exe", InstallerType::program);
  EXPECT_TRUE(why.starts_with("the installer could not be started: ")) << why;
  EXPECT_NE(why.find("(system error "), std::string::npos) << why;
}

#else

TEST(InstallerStart, IsRefusedWhereUpdatesAreNotInstalled) {
  for (InstallerType type : {InstallerType::program, InstallerType::package})
    EXPECT_EQ(startInstaller("setup.exe", type), kInstallUnsupported);
}

#endif

}  // namespace
}  // namespace pellora
