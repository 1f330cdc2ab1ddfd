// The asset store over a fixture of our own files: exact lookups, shared bodies, exact bytes.
#include "assets/asset_store.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace pellora {
// Declared outside the unnamed namespace below, so that it links to the generated definition.
AssetTable fixtureAssetTable();  // generated from the fixture files by pellora-embed
}

namespace {

using pellora::AssetStore;

// A file that cannot be opened fails the test but does not stop it; the result is then an empty
// string. Binary mode keeps line endings and NULs as they are on disk.
std::string fixtureBytes(const std::string& name) {
  std::ifstream in(std::string(PELLORA_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class FixtureStore : public ::testing::Test {
 protected:
  AssetStore store{pellora::fixtureAssetTable()};
};

TEST_F(FixtureStore, EveryPathGivesBackItsFileExactly) {
  // The paths "/art/t0.webp" and "/Art/T0.webp" differ only in case and stand for different files,
  // so a lookup that folds case would return the wrong bytes here.
  const struct {
    const char* path;
    const char* file;
  } cases[] = {
      {"/art/sort/t0.webp", "token.txt"}, {"/art/potion/t0.webp", "token-copy.txt"},
      {"/art/t0.webp", "token.txt"},      {"/Art/T0.webp", "all-bytes.bin"},
      {"/bytes.bin", "all-bytes.bin"},    {"/empty.txt", "empty.txt"},
  };
  for (const auto& c : cases) {
    const auto bytes = store.read(c.path);
    ASSERT_TRUE(bytes.has_value()) << c.path;
    EXPECT_EQ(*bytes, fixtureBytes(c.file)) << c.path;
  }
  EXPECT_EQ(store.read("/bytes.bin")->size(), 289u);  // NULs and quotes survive the packing
}

TEST_F(FixtureStore, IdenticalFilesShareOneBody) {
  // token (x3 paths), all-bytes (x2), empty, and the two fonts: five distinct bodies.
  EXPECT_EQ(store.pathCount(), 8u);
  // The counts add up as 3 + 2 + 1 + 2 = 8 paths, with the two fonts holding one path each. The
  // copy of the token is a separate file, so sharing has to come from equal content and not from
  // equal file names.
  EXPECT_EQ(store.distinctBodies(), 5u);
  const auto body = store.bodyOf("/art/sort/t0.webp");
  // Without this check, two missing bodies would compare equal below and the sharing checks would
  // pass on nothing.
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(store.bodyOf("/art/potion/t0.webp"), body);
  EXPECT_EQ(store.bodyOf("/art/t0.webp"), body);
  EXPECT_NE(store.bodyOf("/bytes.bin"), body);
  EXPECT_EQ(store.read("/art/potion/t0.webp"), store.read("/art/t0.webp"));
}

TEST_F(FixtureStore, LookupIsExact) {
  // Each entry is a near miss of a stored path: another number, no leading slash, other case, a
  // trailing space or slash, a missing extension, or hardly any path at all.
  for (const char* path : {"/art/sort/t9.webp", "art/t0.webp", "/art/T0.webp", "/ART/T0.WEBP",
                           "/art/t0.webp ", "/art/t0", "", "/", "/art/sort/t0.webp/"}) {
    EXPECT_FALSE(store.contains(path)) << path;
    EXPECT_FALSE(store.read(path).has_value()) << path;
    EXPECT_FALSE(store.bodyOf(path).has_value()) << path;
  }
  EXPECT_TRUE(store.contains("/Art/T0.webp"));
  EXPECT_NE(store.read("/Art/T0.webp"), store.read("/art/t0.webp"));
}

TEST_F(FixtureStore, ListsEveryPathInOrder) {
  const auto paths = store.paths();
  ASSERT_EQ(paths.size(), store.pathCount());
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
  // is_sorted accepts equal neighbours, so duplicates are ruled out separately by the size of the
  // set.
  EXPECT_EQ(std::set(paths.begin(), paths.end()).size(), paths.size());
  for (auto p : paths)
    EXPECT_TRUE(store.read(p).has_value()) << p;
}

TEST_F(FixtureStore, FontPathsCarryADigestAndKeepTheirFormat) {
  const auto woff2 = store.fredokaPath(600, "woff2");
  const auto woff = store.fredokaPath(600, "woff");
  // Both results are dereferenced below, so the test has to stop here if either is missing.
  ASSERT_TRUE(woff2 && woff);
  EXPECT_TRUE(woff2->starts_with("/assets/fredoka-latin-600-normal-"));
  EXPECT_TRUE(woff2->ends_with(".woff2"));
  EXPECT_TRUE(woff->ends_with(".woff"));
  // "-" + 8 digest characters + extension.
  EXPECT_EQ(woff2->size(), std::string_view("/assets/fredoka-latin-600-normal-").size() + 8 + 6);
  EXPECT_EQ(*store.read(*woff2), fixtureBytes("font.woff2"));
  EXPECT_EQ(*store.read(*woff), fixtureBytes("font.woff"));
  // The fixture holds weight 600 only, and an unknown weight or format must give none rather than
  // a nearby font.
  EXPECT_FALSE(store.fredokaPath(700).has_value());
  EXPECT_FALSE(store.fredokaPath(600, "ttf").has_value());
}

TEST(AssetStore, EmptyStoreFindsNothing) {
  const AssetStore empty;
  EXPECT_EQ(empty.pathCount(), 0u);
  EXPECT_FALSE(empty.read("/art/t0.webp").has_value());
  EXPECT_FALSE(empty.fredokaPath(600).has_value());
}

// A damaged table must answer none, never read outside its blob.
TEST(AssetStore, DamagedBodiesReadAsNone) {
  std::string raw = "hello pellora";
  std::string packed(BrotliEncoderMaxCompressedSize(raw.size()), '\0');
  // On input this is the room in the buffer; the encoder overwrites it with the number of bytes
  // written.
  std::size_t size = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                                    reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(packed.data())));
  // Cutting off the unused room makes the garbage start exactly at offset size, which the second
  // and fourth bodies below rely on.
  packed.resize(size);
  const std::string garbage = "\xff\xfe not brotli at all";
  std::string blob = packed + garbage;
  // This points into blob's own buffer, so blob must not be changed from here on.
  const auto* data = reinterpret_cast<const unsigned char*>(blob.data());
  const auto s = static_cast<std::uint32_t>(size);
  const auto g = static_cast<std::uint32_t>(garbage.size());
  const auto r = static_cast<std::uint32_t>(raw.size());
  // Each body gives its offset in the blob, its packed length and its unpacked length. The text is
  // 13 bytes long, so the third body promises 14. The garbage is 20 bytes long, so the fourth asks
  // for 1000 bytes where 20 are left.
  const pellora::AssetBody bodies[] = {
      {0, s, r},      // fine
      {s, g, r},      // not Brotli
      {0, s, r + 1},  // inflates to fewer bytes than promised
      {s, 1000, r},   // runs past the blob
  };
  const pellora::AssetEntry entries[] = {
      {"/a", 0}, {"/b", 1}, {"/c", 2}, {"/d", 3}, {"/e", 9},  // "/e": no such body
  };
  const AssetStore store(pellora::AssetTable{entries, bodies, {data, blob.size()}});
  // The intact body must still read back, which shows that the failures below come from the damage
  // and not from the way the table is built.
  EXPECT_EQ(store.read("/a"), raw);
  for (const char* path : {"/b", "/c", "/d", "/e"})
    EXPECT_FALSE(store.read(path)) << path;
}

}  // namespace
