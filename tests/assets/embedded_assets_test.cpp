// The store compiled into the program: the fonts, and every registered file byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assets/asset_store.h"

namespace {

// A file that cannot be opened gives an empty string and no failure of its own. For the packer's
// list this means no entries, which the minimum count in EveryListedFileReadsBackExactly catches.
std::string fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Listed {
  std::string path;  // may hold "{digest}"
  std::string file;
};

// The packer's list for the program's store, as the build wrote it.
std::vector<Listed> listedFiles() {
  std::istringstream lines(fileBytes(PELLORA_EMBEDDED_LIST));
  std::vector<Listed> out;
  for (std::string line; std::getline(lines, line);) {
    // The split is at the first "=", so a path cannot contain one, though a file name may. Lines
    // without "=" are skipped.
    const auto eq = line.find('=');
    if (eq != std::string::npos) out.push_back({line.substr(0, eq), line.substr(eq + 1)});
  }
  return out;
}

TEST(EmbeddedAssets, HoldsBothFredokaWeightsInBothFormats) {
  const auto store = pellora::embeddedAssets();
  for (int weight : {600, 700}) {
    // The signature in the first four bytes shows that each path leads to its own format, so
    // swapped fonts would fail.
    for (const auto& [format, magic] :
         {std::pair{"woff2", std::string_view("wOF2")}, {"woff", std::string_view("wOFF")}}) {
      const auto path = store.fredokaPath(weight, format);
      ASSERT_TRUE(path.has_value()) << weight << " " << format;
      const auto bytes = store.read(*path);
      ASSERT_TRUE(bytes.has_value()) << *path;
      EXPECT_TRUE(bytes->starts_with(magic)) << *path;
    }
  }
}

TEST(EmbeddedAssets, EveryListedFileReadsBackExactly) {
  const auto store = pellora::embeddedAssets();
  const auto listed = listedFiles();
  ASSERT_GE(listed.size(), 4u);  // at least the fonts
  // Since each listed file is also looked up below, equal counts leave no room for a stored path
  // that a list without duplicates does not name.
  EXPECT_EQ(store.pathCount(), listed.size());
  for (const Listed& l : listed) {
    std::string path = l.path;
    if (const auto at = path.find("{digest}"); at != std::string::npos) {
      // Find the one stored path with this prefix and extension.
      const std::string_view prefix = std::string_view(path).substr(0, at);
      // The placeholder "{digest}" is itself 8 characters long, the same length as the digest that
      // replaces it.
      const std::string_view suffix = std::string_view(path).substr(at + 8);
      // The prefix and suffix are views into path, so the match is gathered here and path is
      // overwritten only after the search. The length test demands exactly 8 characters between
      // the two.
      std::string found;
      for (auto p : store.paths())
        if (p.starts_with(prefix) && p.ends_with(suffix) &&
            p.size() == prefix.size() + 8 + suffix.size())
          found.assign(p);
      ASSERT_FALSE(found.empty()) << l.path;
      path = found;
    }
    const auto bytes = store.read(path);
    ASSERT_TRUE(bytes.has_value()) << path;
    EXPECT_EQ(*bytes, fileBytes(l.file)) << path;
  }
}

TEST(EmbeddedAssets, WaterAndPotionTokensShareOneBody) {
  const auto store = pellora::embeddedAssets();
  if (!store.contains("/art/t0.webp")) GTEST_SKIP() << "the art is not registered in this build";
  for (int i = 0; i < 4; ++i) {
    // The folder is taken by value because append changes it in place; "/art/sort/" with i = 2
    // becomes "/art/sort/t2.webp".
    auto token = [i](std::string dir) {
      return dir.append("t").append(std::to_string(i)).append(".webp");
    };
    const auto body = store.bodyOf(token("/art/"));
    EXPECT_EQ(store.bodyOf(token("/art/sort/")), body) << i;
    EXPECT_EQ(store.bodyOf(token("/art/potion/")), body) << i;
    EXPECT_EQ(store.read(token("/art/sort/")), store.read(token("/art/potion/"))) << i;
  }
}

}  // namespace
