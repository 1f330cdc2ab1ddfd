// The font configuration made in code where the system has none for fontconfig (Windows).
#include "platform/fonts/font_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/known_folders.h"
#include "platform/files/utf8_path.h"
#include "support/user_folder.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)

// The text of the one element `tag` in `xml`; none when it is missing.
std::optional<std::string> element(const std::string& xml, const std::string& tag) {
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  const auto start = xml.find(open);
  if (start == std::string::npos) return std::nullopt;
  const auto end = xml.find(close, start);
  if (end == std::string::npos) return std::nullopt;
  return xml.substr(start + open.size(), end - start - open.size());
}

std::string unescaped(std::string text) {
  for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string(entity).size(), c);
  }
  return text;
}

// fontconfig looks folders up through the system's narrow calls.
bool narrowFolderExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(FontSetup, NamesTheSystemsFontsAndACacheInAPlayersFolderAsFontconfigReachesThem) {
  const testing_support::UserFolder folder("fonts");
  const fs::path cache = folder.path() / "cache & more" / "fontconfig";
  const std::optional<std::string> xml = builtInFontConfiguration(cache);
  ASSERT_TRUE(xml.has_value());
  EXPECT_TRUE(fs::is_directory(cache)) << "the cache folder is made";

  const auto dir = element(*xml, "dir");
  ASSERT_TRUE(dir.has_value()) << *xml;
  EXPECT_TRUE(fs::equivalent(pathFromUtf8(unescaped(*dir)), *systemFontsFolder()));
  EXPECT_TRUE(narrowFolderExists(unescaped(*dir)));

  const auto cachedir = element(*xml, "cachedir");
  ASSERT_TRUE(cachedir.has_value()) << *xml;
  for (auto at = cachedir->find('&'); at != std::string::npos; at = cachedir->find('&', at + 1))
    EXPECT_EQ(cachedir->compare(at, 5, "&amp;"), 0) << "not escaped: " << *cachedir;
  EXPECT_TRUE(narrowFolderExists(unescaped(*cachedir))) << *cachedir;
  EXPECT_TRUE(fs::equivalent(pathFromUtf8(unescaped(*cachedir)), cache));

  EXPECT_NE(xml->find("<family>Segoe UI Emoji</family>"), std::string::npos);
}

TEST(FontSetup, WithoutACacheFolderFontsAreStillNamed) {
  const std::optional<std::string> xml = builtInFontConfiguration(std::nullopt);
  ASSERT_TRUE(xml.has_value());
  EXPECT_TRUE(element(*xml, "dir").has_value());
  EXPECT_FALSE(element(*xml, "cachedir").has_value());
}

TEST(FontSetup, TheCacheIsKeptInTheGamesDataFolder) {
  const testing_support::UserFolder folder("fonts");
  ASSERT_TRUE(SetEnvironmentVariableW(L"PELLORA_DATA_DIR", folder.path().c_str()));
  EXPECT_EQ(fontCacheFolder(), folder.path() / "fontconfig");
  SetEnvironmentVariableW(L"PELLORA_DATA_DIR", nullptr);
}

#else

TEST(FontSetup, TheSystemsOwnConfigurationServesHere) {
  const testing_support::UserFolder folder("fonts");
  EXPECT_EQ(builtInFontConfiguration(folder.path()), std::nullopt);
  EXPECT_EQ(fontCacheFolder(), std::nullopt);
}

#endif

}  // namespace
}  // namespace pellora
