// Release files: an installer program (".exe"), an installer package (".msi"), or a zip archive
// holding exactly one of them. A release is made ready in an unpack folder of its own: the
// installer is placed there under a fixed name, taken out of its zip when it came in one.
// A zip is refused whole when any of its paths could leave the folder (absolute, "..", a drive
// or stream name with ":"), when it holds no installer or more than one, when an entry is
// encrypted, or when it would unpack to more than the bound. Zips are read with libzip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellora::online {

enum class InstallerKind { program, package };

struct Installer {
  std::filesystem::path file;
  InstallerKind kind = InstallerKind::program;
};

// The kind of an installer named `name` (".exe" or ".msi", in any case); none for others.
[[nodiscard]] std::optional<InstallerKind> installerKindOf(std::string_view name);

// The last segment of an address's path ("https://h/r/setup.exe?x" gives "setup.exe").
[[nodiscard]] std::string fileNameOfUrl(std::string_view url);

// The largest release file downloaded and checked.
inline constexpr std::uintmax_t kMaxReleaseBytes = 256ull * 1024 * 1024;
inline constexpr std::uintmax_t kMaxUnpackedBytes = 512ull * 1024 * 1024;
inline constexpr std::size_t kMaxZipEntries = 4096;

struct UnpackLimits {
  std::uintmax_t maxUnpackedBytes = kMaxUnpackedBytes;  // all entries together
  std::size_t maxEntries = kMaxZipEntries;
};

struct PreparedRelease {
  std::optional<Installer> installer;
  std::string error;
};

// Makes the release at `downloaded` ready in `folder` (made when missing). `fileName` is the
// release file's name as the address gives it: its ending says what the file is. The
// download itself is left where it is.
[[nodiscard]] PreparedRelease prepareRelease(const std::filesystem::path& downloaded,
                                             std::string_view fileName,
                                             const std::filesystem::path& folder,
                                             UnpackLimits limits = {});

// Whether a zip entry's name stays inside the folder it is unpacked to.
[[nodiscard]] bool entryNameStaysInside(std::string_view name);

}  // namespace pellora::online
