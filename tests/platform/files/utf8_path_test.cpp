// Paths as UTF-8 text and back, and files reached under names outside ASCII: what a player
// whose user folder is "Zoë" or "山田" meets in the store, the lock, the updates and the fonts.
#include "platform/files/utf8_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/user_folder.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

namespace fs = std::filesystem;
using testing_support::UserFolder;

// The names of a folder's entries as UTF-8.
std::vector<std::string> entryNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(utf8FromPath(entry.path().filename()));
  return names;
}

TEST(Utf8Path, TextAndPathRoundTripWithTheirCharactersIntact) {
  struct Case {
    const char* utf8;
    std::u32string characters;  // what the path must hold, one code point each
  };
  const Case cases[] = {
      {"plain", U"plain"},
      {"Zo\xc3\xab", U"Zo\u00eb"},
      {"\xe5\xb1\xb1\xe7\x94\xb0", U"\u5c71\u7530"},
      {"die \xf0\x9f\x8e\xb2 100%", U"die \U0001F3B2 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const fs::path path = pathFromUtf8(c.utf8);
    EXPECT_EQ(utf8FromPath(path), c.utf8);
    // The path holds the characters themselves, not the UTF-8 bytes taken one by one.
    const std::u32string held = [&] {
      const std::u8string text = path.u8string();
      std::u32string out;
      for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
          cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(length);
      }
      return out;
    }();
    EXPECT_EQ(held, c.characters);
  }
}

TEST(Utf8Path, AFileUnderAPlayersFolderIsWrittenAndReadUnderItsOwnName) {
  const UserFolder folder("files");
  const fs::path file = folder.path() / pathFromUtf8("r\xc3\xa9sum\xc3\xa9.bin");
  std::FILE* out = openFile(file, "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::fwrite("pellora", 1, 7, out), 7u);
  EXPECT_EQ(std::fclose(out), 0);

  EXPECT_EQ(entryNames(folder.path()), std::vector<std::string>{"r\xc3\xa9sum\xc3\xa9.bin"});
  std::FILE* in = openFile(file, "rb");
  ASSERT_NE(in, nullptr);
  char read[16] = {};
  EXPECT_EQ(std::fread(read, 1, sizeof read, in), 7u);
  std::fclose(in);
  EXPECT_EQ(std::string(read), "pellora");

  EXPECT_EQ(openFile(folder.path() / "missing", "rb"), nullptr);
}

// Sets an environment variable to UTF-8 text (in UTF-16 on Windows); null unsets it.
void setEnvironment(const char* name, const char* utf8) {
#if defined(_WIN32)
  const std::string n(name);
  const std::wstring wideName(n.begin(), n.end());
  const std::wstring value = utf8 != nullptr ? pathFromUtf8(utf8).wstring() : std::wstring();
  ASSERT_TRUE(SetEnvironmentVariableW(wideName.c_str(), utf8 != nullptr ? value.c_str() : nullptr));
#else
  if (utf8 == nullptr) {
    ::unsetenv(name);
  } else {
    ASSERT_EQ(::setenv(name, utf8, 1), 0);
  }
#endif
}

TEST(Utf8Path, AnEnvironmentPathKeepsItsCharacters) {
  constexpr const char* kName = "PELLORA_TEST_FOLDER";
  setEnvironment(kName, "C:\\Users\\Zo\xc3\xab \xe5\xb1\xb1\xe7\x94\xb0\\data");
  EXPECT_EQ(environmentPath(kName),
            pathFromUtf8("C:\\Users\\Zo\xc3\xab \xe5\xb1\xb1\xe7\x94\xb0\\data"));
  setEnvironment(kName, "");
  EXPECT_EQ(environmentPath(kName), std::nullopt);
  setEnvironment(kName, nullptr);
  EXPECT_EQ(environmentPath(kName), std::nullopt);
}

TEST(Utf8Path, AnEnvironmentPathLongerThanOldLimitsIsReadWhole) {
  constexpr const char* kName = "PELLORA_TEST_LONG_FOLDER";
  std::string longValue(600, 'a');
  longValue += "\xe5\xb1\xb1";
  setEnvironment(kName, longValue.c_str());
  EXPECT_EQ(environmentPath(kName), pathFromUtf8(longValue));
  setEnvironment(kName, nullptr);
}

// FreeType and fontconfig open files through the system's narrow calls, HarfBuzz and SQLite
// take UTF-8: the narrow name must reach the same file both ways.
TEST(Utf8Path, TheNarrowNameOfAFileInAPlayersFolderOpensItThroughTheNarrowCalls) {
  const UserFolder folder("narrow");
  const fs::path file = folder.path() / pathFromUtf8("\xe5\xb1\xb1.otf");
  std::ofstream(file, std::ios::binary) << "font bytes";

  const std::optional<std::string> name = narrowFileName(file);
  ASSERT_TRUE(name.has_value());
  std::FILE* in = std::fopen(name->c_str(), "rb");  // the narrow C call, as FreeType's
  ASSERT_NE(in, nullptr) << *name;
  char read[16] = {};
  EXPECT_EQ(std::fread(read, 1, sizeof read, in), 10u);
  std::fclose(in);
  EXPECT_EQ(std::string(read), "font bytes");
  // ...and read as UTF-8, as HarfBuzz reads it, it names the same file.
  EXPECT_TRUE(fs::equivalent(pathFromUtf8(*name), file));

  EXPECT_EQ(narrowFileName(folder.path() / "missing.otf"), std::nullopt);
}

}  // namespace
}  // namespace pellora
