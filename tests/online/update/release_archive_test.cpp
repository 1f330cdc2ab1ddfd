/*
 * Packs small zips into a fresh test folder, hands them to prepareRelease and checks either the
 * installer made ready (kind, folder, bytes) or a part of the error text. Most zip contents go
 * through one table, written out by writeZip; separate tests cover the limit on entries and
 * downloads that are not zips. The last test calls the helpers for entry names and addresses
 * directly, without any file.
 */
#include "online/update/release_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "release_signer.h"
#include "support/test_folder.h"

namespace pellora::online {
namespace {

using service::testing::TestFolder;
using testing::readBytes;
using testing::writeBytes;

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Writes a zip of `entries` (folders end with "/"), names exactly as given.
void writeZip(const std::filesystem::path& file, const Entries& entries) {
  // The ASSERT macros below leave the function with a plain return, which is why it has to return
  // void.
  int code = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    // back() needs a character to look at, so no entry may have an empty name.
    if (name.back() == '/') {
      ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_RAW), 0) << name;
      continue;
    }
    // libzip keeps a pointer to these bytes and reads them in zip_close, so `entries` must live
    // until then. The final 0 tells it not to free them.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW), 0) << name;
  }
  // The file is written here, not by the calls above. For an archive without entries libzip leaves
  // no file at all, so the "empty archive" case gives prepareRelease a path with nothing behind
  // it.
  ASSERT_EQ(zip_close(archive), 0);
}

// `kind` and `installer` are compared only where `error` is empty; refused cases leave them at
// their defaults.
struct ZipCase {
  const char* name;
  Entries entries;
  const char* error;  // part of the expected error; empty: made ready
  InstallerKind kind = InstallerKind::program;
  std::string installer = {};  // the bytes of the installer made ready
};

TEST(ReleaseArchive, ZipsAreCheckedWhole) {
  const std::string exe = "MZ setup program";
  const std::string msi = "package bytes";
  // 2 MiB once unpacked, twice the limit set below, yet tiny in the zip: a check of the archive's
  // own size would let it through.
  const std::string big(2 * 1024 * 1024, '\0');  // compresses to almost nothing
  // Paths are judged step by step: "docs/../../notes.txt" enters docs, returns to the top and then
  // leaves it. One such entry refuses the whole archive, even beside a good setup.exe.
  const std::vector<ZipCase> cases = {
      {"one installer program",
       {{"pellora-0.3.3-setup.exe", exe}},
       "",
       InstallerKind::program,
       exe},
      {"one installer package with notes and a folder",
       {{"README.txt", "notes"}, {"bin/", ""}, {"bin/pellora-0.3.3.MSI", msi}},
       "",
       InstallerKind::package,
       msi},
      {"two installers",
       {{"a-setup.exe", exe}, {"b.msi", msi}},
       "the release archive holds more than one installer"},
      {"no installer", {{"README.txt", "notes"}, {"pellora.dll", "x"}}, "holds no installer"},
      {"empty archive", {}, "the release archive"},
      {"a path up and out", {{"../pellora-setup.exe", exe}}, "a path that leaves its folder"},
      {"a path up and out in the middle",
       {{"setup.exe", exe}, {"docs/../../notes.txt", "x"}},
       "a path that leaves its folder"},
      {"a backslashed path up and out",
       {{"setup.exe", exe}, {"docs\\..\\..\\x.txt", "x"}},
       "a path that leaves its folder"},
      {"an absolute path", {{"/tmp/setup.exe", exe}}, "a path that leaves its folder"},
      {"a drive path", {{"C:/setup.exe", exe}}, "a path that leaves its folder"},
      {"an oversized entry",
       {{"setup.exe", exe}, {"padding.bin", big}},
       "the release archive unpacks to more than allowed"},
      {"an oversized installer",
       {{"setup.exe", big}},
       "the release archive unpacks to more than allowed"},
  };
  // The entry limit of 16 is far above what any case holds, so only the byte limit can refuse one
  // here.
  const UnpackLimits limits{.maxUnpackedBytes = 1024 * 1024, .maxEntries = 16};
  int n = 0;
  for (const ZipCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    const std::filesystem::path zip = folder / ("release-" + std::to_string(++n) + ".zip");
    writeZip(zip, c.entries);
    const std::filesystem::path unpack = folder / "unpack";
    // The third argument's fellow, the file name, is given separately from the path on disk and
    // need not match it.
    const PreparedRelease ready = prepareRelease(zip, "pellora-0.3.3-setup.zip", unpack, limits);
    // An empty error text marks a case that must succeed.
    if (*c.error == 0) {
      ASSERT_TRUE(ready.installer) << ready.error;
      EXPECT_EQ(ready.installer->kind, c.kind);
      // The installer lies directly in the unpack folder, even when its entry was
      // "bin/pellora-0.3.3.MSI".
      EXPECT_EQ(ready.installer->file.parent_path(), unpack);
      EXPECT_EQ(readBytes(ready.installer->file), c.installer);
    } else {
      EXPECT_FALSE(ready.installer);
      // Only a part is looked for, so a case can name the words that matter to it and leave out
      // the rest.
      EXPECT_NE(ready.error.find(c.error), std::string::npos) << ready.error;
      // Nothing escaped, and no installer was left to run.
      EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "pellora-setup.exe"));
      // Both names are checked because a refused archive may have held a program or a package.
      EXPECT_FALSE(std::filesystem::exists(unpack / "pellora-update.exe"));
      EXPECT_FALSE(std::filesystem::exists(unpack / "pellora-update.msi"));
    }
  }
}

// Twenty notes and one installer make 21 entries. A limit of 16 refuses them and a limit of 21
// takes them, so the limit itself is still allowed.
TEST(ReleaseArchive, TooManyEntriesAreRefused) {
  TestFolder folder;
  Entries entries;
  for (int i = 0; i < 20; ++i)
    entries.emplace_back("note-" + std::to_string(i) + ".txt", "x");
  entries.emplace_back("setup.exe", "MZ");
  writeZip(folder / "r.zip", entries);
  EXPECT_EQ(prepareRelease(folder / "r.zip", "r.zip", folder / "u", {.maxEntries = 16}).error,
            "the release archive holds too many entries");
  EXPECT_TRUE(
      prepareRelease(folder / "r.zip", "r.zip", folder / "u", {.maxEntries = 21}).installer);
}

TEST(ReleaseArchive, BareInstallersAndOtherFiles) {
  TestFolder folder;
  // The file on disk has no extension and the same bytes serve every case, so the outcome turns on
  // the file name passed in. Under "not-a-zip.zip" these bytes are opened as a zip and fail.
  writeBytes(folder / "download", "MZ bytes");
  struct Case {
    const char* fileName;
    std::optional<InstallerKind> kind;
    const char* error;
  };
  const Case cases[] = {
      {"pellora-0.3.3-setup.exe", InstallerKind::program, ""},
      {"pellora-0.3.3-x64_en-US.MSI", InstallerKind::package, ""},
      {"pellora-0.3.3.tar.gz", std::nullopt, "neither an installer nor a zip archive"},
      {"", std::nullopt, "neither an installer nor a zip archive"},
      {"not-a-zip.zip", std::nullopt, "the release archive is not a readable zip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const PreparedRelease ready = prepareRelease(folder / "download", c.fileName, folder / "u");
    if (c.kind) {
      ASSERT_TRUE(ready.installer) << ready.error;
      EXPECT_EQ(ready.installer->kind, *c.kind);
      EXPECT_EQ(readBytes(ready.installer->file), "MZ bytes");
    } else {
      EXPECT_NE(ready.error.find(c.error), std::string::npos) << ready.error;
    }
  }
}

TEST(ReleaseArchive, EntryNamesAndAddresses) {
  // Two dots count only as a whole path step: "..a" and "a.." are ordinary names.
  for (const char* inside : {"setup.exe", "a/b/setup.exe", "a/", "..a/b", "a../b", "./setup.exe"}) {
    EXPECT_TRUE(entryNameStaysInside(inside)) << inside;
  }
  // "a\\..\\b" would end up inside again and is refused all the same. Colons are refused both as a
  // drive ("C:a") and within a name ("a/b:stream"), and so is a line break.
  for (const char* outside :
       {"", "..", "../a", "a/../../b", "a\\..\\b", "/a", "\\a", "C:a", "a/b:stream", "a\nb"}) {
    EXPECT_FALSE(entryNameStaysInside(outside)) << outside;
  }
  // The name is what follows the last slash of the path, without query or fragment. An address
  // with no path gives an empty name, not its host.
  EXPECT_EQ(fileNameOfUrl("https://h.example/r/pellora-setup.exe?x=1#y"), "pellora-setup.exe");
  EXPECT_EQ(fileNameOfUrl("https://h.example:8443/a.zip"), "a.zip");
  EXPECT_EQ(fileNameOfUrl("https://h.example"), "");
  EXPECT_EQ(fileNameOfUrl("https://h.example/"), "");
}

}  // namespace
}  // namespace pellora::online
