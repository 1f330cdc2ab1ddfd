// The system shell opening an address. On Windows a scheme of the test's own is registered for
// the user with the stand-in recorder as its handler, so the test sees exactly what a browser
// would be given; elsewhere the shell is not used.
#include "platform/launch/system_shell.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <filesystem>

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

constexpr const wchar_t* kScheme = L"pellora-shell-test";

// The scheme `kScheme` opened by `handler` for as long as the object lives: registered for
// the user, and in the merged view of classes where the system does not merge the user's in.
class TestScheme {
 public:
  explicit TestScheme(const fs::path& handler) {
    const std::wstring command = L"\"" + handler.wstring() + L"\" \"%1\"";
    add(HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\") + kScheme, command);
    HKEY visible = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kScheme, 0, KEY_READ, &visible) == ERROR_SUCCESS) {
      RegCloseKey(visible);
    } else {
      merged_ = add(HKEY_CLASSES_ROOT, kScheme, command);
    }
  }
  ~TestScheme() {
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + kScheme).c_str());
    if (merged_) RegDeleteTreeW(HKEY_CLASSES_ROOT, kScheme);
  }
  TestScheme(const TestScheme&) = delete;
  TestScheme& operator=(const TestScheme&) = delete;

 private:
  static bool add(HKEY root, const std::wstring& key, const std::wstring& command) {
    HKEY scheme = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scheme,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                   sizeof(wchar_t));
    RegCloseKey(scheme);
    HKEY open = nullptr;
    if (RegCreateKeyExW(root, (key + L"\\shell\\open\\command").c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &open, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const LONG set =
        RegSetValueExW(open, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(open);
    return set == ERROR_SUCCESS;
  }
  bool merged_ = false;
};

TEST(SystemShell, AnAddressReachesItsHandlerWholeWithItsCharacters) {
  const UserFolder folder("shell");
  const fs::path handler = folder.path() / "handler.exe";
  fs::copy_file(recorderProgram(), handler);
  const TestScheme scheme(handler);

  const std::string address =
      "pellora-shell-test://example/Zo\xc3\xab/\xe5\xb1\xb1\xe7\x94\xb0?a=1&b=%20";
  ASSERT_EQ(shellOpen(address), "");
  EXPECT_EQ(recordedArguments(handler), std::vector<std::string>{address});
}

TEST(SystemShell, TextThatIsNotUtf8IsRefusedBeforeTheSystemSeesIt) {
  EXPECT_EQ(shellOpen("pellora-shell-test:\xff\xfe"), "the name is not valid text");
  EXPECT_EQ(shellOpen(std::string("pellora-shell-test:a\0b", 22)), "the name is not valid text");
  EXPECT_EQ(shellOpen(""), "the name is not valid text");
}

TEST(SystemShell, AFileThatIsNotThereIsAnErrorThatSaysWhy) {
  const UserFolder folder("shell");
  const std::u8string missing = (folder.path() / "missing.exe").u8string();
  const std::string why = shellOpen(std::string(missing.begin(), missing.end()));
  EXPECT_NE(why, "");
  EXPECT_NE(why.find("(system error "), std::string::npos) << why;
}

#else

TEST(SystemShell, IsRefusedWhereThereIsNone) {
  EXPECT_EQ(shellOpen("https://example.com/"), kShellUnsupported);
}

#endif

}  // namespace
}  // namespace pellora
