// A font held in memory, reachable under a file name by the font libraries for as long as it
// lives.
#include "platform/fonts/font_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/files/utf8_path.h"

namespace pellora {
namespace {

// The whole file read through the narrow C call, as FreeType reads it; none when it cannot be.
std::optional<std::string> readNarrow(const std::string& name) {
  std::FILE* in = std::fopen(name.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

TEST(FontFile, HoldsTheBytesUnderItsNameUntilItGoes) {
  std::string bytes(70000, '\0');  // more than one write's worth, with zero bytes in it
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7);
  std::string name;
  {
    const auto file = FontFile::create(bytes);
    ASSERT_NE(file, nullptr);
    name = file->path();
    EXPECT_EQ(readNarrow(name), bytes);
    EXPECT_EQ(readNarrow(utf8FromPath(pathFromUtf8(name))), bytes);
  }
  EXPECT_EQ(readNarrow(name), std::nullopt) << "the file outlived its object";
}

}  // namespace
}  // namespace pellora
