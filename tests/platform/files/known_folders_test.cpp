// The folders Windows names for the user and the system, and the game's data folder in them.
#include "platform/files/known_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/files/data_folder.h"
#include "platform/files/utf8_path.h"
#include "support/user_folder.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

namespace fs = std::filesystem;
using testing_support::UserFolder;

// PELLORA_DATA_DIR for one test (UTF-8; in UTF-16 on Windows); null unsets it.
void setDataDir(const fs::path* folder) {
#if defined(_WIN32)
  // A failed ASSERT leaves only this helper, not the test that called it, which then goes on with
  // the old setting.
  ASSERT_TRUE(
      SetEnvironmentVariableW(L"PELLORA_DATA_DIR", folder != nullptr ? folder->c_str() : nullptr));
#else
  if (folder == nullptr) {
    ::unsetenv("PELLORA_DATA_DIR");
  } else {
    // The final 1 replaces a value already set; with 0 the old one would stay and the call would
    // still succeed.
    ASSERT_EQ(::setenv("PELLORA_DATA_DIR", folder->c_str(), 1), 0);
  }
#endif
}

TEST(DataFolder, TheSettingNamesItWithItsCharactersIntact) {
  const UserFolder folder("data");
  const fs::path data = folder.path();
  setDataDir(&data);
  // EXPECT, not ASSERT, so that a mismatch still reaches the line below; the variable belongs to
  // the whole process and would otherwise name this folder for later tests.
  EXPECT_EQ(ownDataFolder(), data);
  setDataDir(nullptr);
}

#if defined(_WIN32)

TEST(KnownFolders, TheUsersLocalDataAndTheSystemsFontsAreFolders) {
  const auto local = localAppDataFolder();
  ASSERT_TRUE(local.has_value());
  EXPECT_TRUE(local->is_absolute());
  EXPECT_TRUE(fs::is_directory(*local));
  const auto fonts = systemFontsFolder();
  ASSERT_TRUE(fonts.has_value());
  EXPECT_TRUE(fs::is_directory(*fonts));
}

TEST(KnownFolders, TheGamesFolderIsMadeInTheLocalDataUnderItsFullName) {
  // The process id keeps test runs at the same time out of each other's folders.
  const std::string maker = "pellora-test-" + std::to_string(GetCurrentProcessId());
  const std::string product = utf8FromPath(testing_support::kUserFolderName);
  const auto folder = localDataFolder(maker, product);
  ASSERT_TRUE(folder.has_value());
  EXPECT_TRUE(fs::is_directory(*folder));
  EXPECT_EQ(*folder,
            *localAppDataFolder() / pathFromUtf8(maker) / testing_support::kUserFolderName);
  std::error_code ignored;
  // Removes the maker's folder with the product's folder inside it; an error in this clean-up does
  // not fail the test.
  fs::remove_all(*localAppDataFolder() / pathFromUtf8(maker), ignored);
}

TEST(DataFolder, WithoutTheSettingItIsBrenvoPelloraInTheLocalData) {
  // A value inherited from the shell that started the tests would otherwise be used in place of
  // the default.
  setDataDir(nullptr);
  EXPECT_EQ(ownDataFolder(), *localAppDataFolder() / "brenvo" / "pellora");
}

// Run as a user named outside ASCII (PELLORA_EXPECT_USER names them): the game's data folder
// lies in their own profile, and files there are written and read under their names.
TEST(KnownFolders, AUserNamedOutsideAsciiKeepsTheGamesDataInTheirOwnProfile) {
  const auto user = environmentPath("PELLORA_EXPECT_USER");
  if (!user) GTEST_SKIP() << "not run as another user";
  const auto local = localAppDataFolder();
  ASSERT_TRUE(local.has_value());
  // Iterating a path goes folder by folder, so the user's name must be a whole component; being
  // part of a longer folder name is not enough.
  EXPECT_NE(std::find(local->begin(), local->end(), *user), local->end()) << utf8FromPath(*local);

  setDataDir(nullptr);
  const auto data = ownDataFolder();
  ASSERT_TRUE(data.has_value());
  ASSERT_TRUE(fs::is_directory(*data)) << utf8FromPath(*data);
  const fs::path file = *data / "check";
  std::FILE* out = openFile(file, "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("saved", out);
  std::fclose(out);
  // The file was written through openFile and is read back through the plain C call, so both ways
  // must reach the same file.
  const std::optional<std::string> narrow = narrowFileName(file);
  ASSERT_TRUE(narrow.has_value());
  std::FILE* in = std::fopen(narrow->c_str(), "rb");
  ASSERT_NE(in, nullptr) << *narrow;
  char read[8] = {};
  EXPECT_EQ(std::fread(read, 1, sizeof read, in), 5u);
  std::fclose(in);
  // The file is closed first because Windows refuses to delete one that fopen still holds open.
  fs::remove(file);
}

#else

// Outside Windows these lookups give nullopt, even with a valid maker and product, so callers need
// another place to fall back on.
TEST(KnownFolders, ThereAreNoneHere) {
  EXPECT_EQ(localAppDataFolder(), std::nullopt);
  EXPECT_EQ(systemFontsFolder(), std::nullopt);
  EXPECT_EQ(localDataFolder("brenvo", "pellora"), std::nullopt);
}

TEST(DataFolder, WithoutTheSettingThereIsNoneOfItsOwn) {
  setDataDir(nullptr);
  EXPECT_EQ(ownDataFolder(), std::nullopt);  // SDL's per-user folder serves
}

#endif

}  // namespace
}  // namespace pellora
