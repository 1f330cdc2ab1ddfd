// The Windows program's identity as Windows reads it: the probe is built exactly like
// pellora.exe, so its subsystem, version block, icon and manifest are the program's.
#ifndef UNICODE
#define UNICODE  // the wide forms of the resource types
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config/product.h"

namespace {

// Finds the probe beside the running test program, so the result does not depend on the working
// directory. Everything after the last separator is replaced: C:\t\tests.exe becomes
// C:\t\pellora-windowed-probe.exe.
std::wstring probePath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"pellora-windowed-probe.exe";
}

// Widens one char at a time, which is correct for ASCII text only; a multi-byte UTF-8 character
// would become several wrong ones.
std::wstring widen(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

// The probe loaded as resources only: nothing of it runs.
class WindowsProgram : public ::testing::Test {
 protected:
  // Runs once for the whole suite, and the tests share the handle through the static module_. A
  // failed load is reported by SetUp, whose fatal assertion keeps the test bodies from running
  // with a null module.
  static void SetUpTestSuite() {
    module_ = LoadLibraryExW(probePath().c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot load the probe program"; }

  // Returns a view straight into the loaded module without copying, so it is valid only until
  // TearDownTestSuite frees the library. A missing resource gives an empty view, which callers
  // have to check for.
  static std::string_view resource(LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module_, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes == nullptr ? std::string_view{}
                            : std::string_view(bytes, SizeofResource(module_, found));
  }

  static inline HMODULE module_ = nullptr;
};

TEST_F(WindowsProgram, IsAWindowed64BitProgram) {
  // Reads the file itself, since the headers are wanted as they stand on disk.
  std::ifstream file(probePath().c_str(), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GT(bytes.size(), sizeof(IMAGE_DOS_HEADER));
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
  // The DOS header's e_lfanew says where the NT headers begin, so the size is checked against that
  // offset before copying from it.
  ASSERT_GE(bytes.size(), dos.e_lfanew + sizeof(IMAGE_NT_HEADERS64));
  IMAGE_NT_HEADERS64 nt;
  // Copied rather than cast, because the bytes at that offset need not be aligned for the
  // structure.
  std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
  ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
  EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "a console would open";
}

TEST_F(WindowsProgram, VersionBlockNamesTheProductAndItsVersion) {
  const std::wstring path = probePath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version block";
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  // VerQueryValueW hands back pointers into block, here and below, so block must outlive them and
  // must not be resized.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
  ASSERT_GE(fixedSize, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // 0.3.2.0: the numeric form of the game's version.
  EXPECT_EQ(fixed->dwFileVersionMS, (0u << 16) | 3u);
  // Each DWORD packs two parts, the first in the high word: 0.3 is 0x00000003 and 2.0 is
  // 0x00020000.
  EXPECT_EQ(fixed->dwFileVersionLS, (2u << 16) | 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  // The mask tells which flag bits are meaningful; the others are ignored.
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release flags";

  // The strings are looked up by the language and code page the translation table gives.
  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  UINT translationSize = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &translationSize));
  ASSERT_GE(translationSize, sizeof(Translation));
  EXPECT_EQ(translation->language, 0x0409);
  // 1200 is the code page for UTF-16 and is 0x04B0 in hexadecimal. Together with language 0x0409
  // it forms the table name 040904B0 used in the string lookups below.
  EXPECT_EQ(translation->codePage, 1200);

  const auto text = [&](const wchar_t* name) {
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + std::wstring(name);
    wchar_t* value = nullptr;
    UINT length = 0;
    // A missing string becomes a visible marker, so a comparison fails with a readable value
    // instead of reading through a null pointer.
    if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr)
      return std::wstring(L"<missing>");
    return std::wstring(value);
  };
  const std::wstring version = widen(pellora::product::kVersion);
  // Pins the product constant to a literal, so a version change has to be made here as well as in
  // the numeric parts above and the manifest check below.
  EXPECT_EQ(version, L"0.3.2");
  EXPECT_EQ(text(L"ProductName"), widen(pellora::product::kProductName));
  EXPECT_EQ(text(L"FileDescription"), L"pellora");
  EXPECT_EQ(text(L"FileVersion"), version);
  EXPECT_EQ(text(L"ProductVersion"), version);
  EXPECT_EQ(text(L"OriginalFilename"), L"pellora.exe");
  for (const wchar_t* maker : {L"CompanyName", L"LegalCopyright"}) {
    const std::wstring value = text(maker);
    EXPECT_NE(value, L"<missing>") << maker;
    EXPECT_NE(value.find(L"brenvo"), std::wstring::npos) << maker;
  }
}

#pragma pack(push, 2)
// Packing to 2 matches the 14-byte entry of an icon group. With natural alignment the compiler
// would pad the structure to 16 bytes, and every entry after the first would be read from the
// wrong place.
struct IconDirEntry {
  BYTE width;  // 0 stands for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;  // of the RT_ICON resource holding the image
};
#pragma pack(pop)

TEST_F(WindowsProgram, IconResourceHoldsTheSevenSizes) {
  const std::string_view group = resource(MAKEINTRESOURCEW(32512), RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u) << "no icon group 32512";
  // The group starts with three WORDs: a reserved one, the type and the number of entries. Seven
  // entries make 6 + 7 * 14 = 104 bytes.
  WORD header[3];
  std::memcpy(header, group.data(), sizeof header);
  EXPECT_EQ(header[1], 1) << "an icon, not a cursor";
  const WORD count = header[2];
  ASSERT_EQ(group.size(), 6u + count * sizeof(IconDirEntry));

  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    IconDirEntry entry;
    // Entries begin at 6, 20, 34 and so on, where a DWORD may be misaligned, hence the copy.
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    const int width = entry.width == 0 ? 256 : entry.width;
    const int height = entry.height == 0 ? 256 : entry.height;
    EXPECT_EQ(width, height);
    EXPECT_EQ(entry.bitCount, 32) << width << " px: full colour with alpha";
    sizes.push_back(width);

    // Each image is there, as large as the group says, and really of that size.
    const std::string_view image = resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
    ASSERT_EQ(image.size(), entry.bytes) << width << " px";
    if (image.starts_with("\x89PNG")) {
      // A PNG opens with an 8-byte signature, then the IHDR chunk's length and name of 4 bytes
      // each. Width is therefore at 16 and height at 20, and both end within the first 24 bytes.
      ASSERT_GE(image.size(), 24u);
      const auto be32 = [&](std::size_t at) {
        // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. Reading them as unsigned char
        // keeps values from 128 up from turning negative.
        const auto* b = reinterpret_cast<const unsigned char*>(image.data() + at);
        return int(b[0]) << 24 | int(b[1]) << 16 | int(b[2]) << 8 | int(b[3]);
      };
      EXPECT_EQ(be32(16), width);
      EXPECT_EQ(be32(20), height);
    } else {
      BITMAPINFOHEADER info;
      ASSERT_GE(image.size(), sizeof info);
      std::memcpy(&info, image.data(), sizeof info);
      EXPECT_EQ(info.biWidth, width);
      // A bitmap icon stores its mask in the same height as the colours, so a 48 px image reports
      // 96.
      EXPECT_EQ(info.biHeight, 2 * height) << "colour and mask";
    }
  }
  // Sorting makes the order in the group irrelevant, while a missing, repeated or additional size
  // still fails the comparison.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

TEST_F(WindowsProgram, WindowIconLoadsAtTheStandardSize) {
  // With both sizes 0, LR_DEFAULTSIZE makes Windows choose the system's icon size, which is then
  // compared with SM_CXICON. The icon is not shared, so the test has to destroy it.
  HANDLE icon = LoadImageW(module_, MAKEINTRESOURCEW(32512), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
  BITMAP colour{};
  ASSERT_NE(GetObjectW(info.hbmColor, sizeof colour, &colour), 0);
  EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXICON));
  // GetIconInfo creates both bitmaps for the caller, so they are deleted apart from the icon.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(static_cast<HICON>(icon));
}

TEST_F(WindowsProgram, ManifestAsksForCommonControlsSixAndPerMonitorDpi) {
  const std::string_view manifest = resource(CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
  ASSERT_FALSE(manifest.empty()) << "no application manifest";
  // Searches for exact text, so different spacing or attribute order in the manifest fails even
  // where the XML would mean the same.
  const auto has = [&](std::string_view part) {
    return manifest.find(part) != std::string_view::npos;
  };
  EXPECT_TRUE(has("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
  EXPECT_TRUE(
      has("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
          "PerMonitorV2"));
  EXPECT_TRUE(
      has("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
          "true/pm</dpiAware>"));
  // The narrow calls of the C libraries take UTF-8 file names.
  EXPECT_TRUE(
      has("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
          "UTF-8</activeCodePage>"));
  // Windows 10 and 11 share one identifier.
  EXPECT_TRUE(has("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"));
  EXPECT_TRUE(has("version=\"0.3.2.0\""));
  EXPECT_TRUE(has("level=\"asInvoker\""));
  EXPECT_FALSE(has("@")) << "a placeholder was left unfilled";
}

}  // namespace
