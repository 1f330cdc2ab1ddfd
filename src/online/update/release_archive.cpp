/*
 * Turns a downloaded release file into one installer with a fixed name in the unpack folder.
 * prepareRelease picks the route from the file name's ending: an installer is copied as it is, a
 * zip goes through unzip, anything else is refused. unzip judges the whole list of entries before
 * extract writes the one installer, so a refusal at that stage writes nothing. Failures travel
 * back as text in a PreparedRelease without an installer.
 */
#include "online/update/release_archive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/files/utf8_path.h"

namespace pellora::online {

namespace {

bool endsWithNoCase(std::string_view text, std::string_view ending) {
  // A text shorter than the ending would put the start of the comparison before its first
  // character.
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

// Only the kind decides the name: an entry "a/b/Setup.EXE" still lands as "pellora-update.exe",
// directly in the folder.
std::filesystem::path installerPath(const std::filesystem::path& folder, InstallerKind kind) {
  return folder / (kind == InstallerKind::package ? "pellora-update.msi" : "pellora-update.exe");
}

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

PreparedRelease refused(std::string error) {
  return {std::nullopt, std::move(error)};
}

// Writes entry `index` to `target`, stopping past `limit` bytes; the error or empty.
std::string extract(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target,
                    std::uintmax_t limit) {
  std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return "the release archive's installer cannot be read";
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return "the installer cannot be written to the data folder";
  std::vector<char> chunk(1 << 16);
  std::uintmax_t written = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(entry.get(), chunk.data(), chunk.size());
    if (n < 0) return "the release archive's installer is damaged";
    if (n == 0) break;
    // Counting comes before writing, so the chunk that crosses the limit never reaches the disk.
    // With a limit of 100000 and full chunks, the first 65536 bytes are written and the second
    // chunk brings the count to 131072, which is refused.
    written += static_cast<std::uintmax_t>(n);
    // The sizes in the archive are only claims: count what really comes out.
    if (written > limit) return "the release archive unpacks to more than allowed";
    out.write(chunk.data(), n);
  }
  // Closing flushes the stream's buffer, so a full disk may show only here. A failed write leaves
  // the stream in a failed state, which lets one test after the close cover the whole loop.
  out.close();
  if (!out) return "the installer cannot be written to the data folder";
  return {};
}

PreparedRelease unzip(const std::filesystem::path& downloaded, const std::filesystem::path& folder,
                      const UnpackLimits& limits) {
  int code = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open(utf8FromPath(downloaded).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) return refused("the release archive is not a readable zip");
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
    return refused("the release archive holds too many entries");
  }
  // An optional index, because 0 is a real entry and cannot stand for "none yet".
  std::optional<zip_uint64_t> found;
  InstallerKind kind = InstallerKind::program;
  std::uintmax_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks in `valid` which fields it filled in. The name and size are used below, so an
    // entry lacking either ends the reading.
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
      return refused("the release archive is damaged");
    }
    const std::string_view name = stat.name;
    if (!entryNameStaysInside(name)) {
      return refused("the release archive holds a path that leaves its folder");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      return refused("the release archive holds an encrypted entry");
    }
    // Each size is tested on its own as well as in the sum, because the sum can wrap: a total of 1
    // plus a claimed size of 2^64-1 gives 0, which only the first test catches.
    total += stat.size;
    if (stat.size > limits.maxUnpackedBytes || total > limits.maxUnpackedBytes) {
      return refused("the release archive unpacks to more than allowed");
    }
    // Reading the last character is defined here because entryNameStaysInside has already refused
    // empty names.
    if (name.back() == '/') continue;  // a folder
    // The loop goes on after a match, so a second installer or a bad entry further on still
    // refuses the archive.
    if (const std::optional<InstallerKind> k = installerKindOf(name)) {
      if (found) return refused("the release archive holds more than one installer");
      found = i;
      kind = *k;
    }
  }
  if (!found) return refused("the release archive holds no installer");
  const std::filesystem::path target = installerPath(folder, kind);
  if (std::string error = extract(archive.get(), *found, target, limits.maxUnpackedBytes);
      !error.empty()) {
    // extract has returned and closed its stream, so the partial file can be removed. A failed
    // removal is ignored to keep extract's error as the one reported.
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    return refused(std::move(error));
  }
  return {Installer{target, kind}, {}};
}

}  // namespace

std::optional<InstallerKind> installerKindOf(std::string_view name) {
  if (endsWithNoCase(name, ".exe")) return InstallerKind::program;
  if (endsWithNoCase(name, ".msi")) return InstallerKind::package;
  return std::nullopt;
}

std::string fileNameOfUrl(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const std::size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  const std::size_t path = url.find('/');
  if (path == std::string_view::npos) return {};
  url.remove_prefix(path);
  return std::string(url.substr(url.rfind('/') + 1));
}

// Both slashes separate parts, as they do on Windows, and only a part that is exactly ".." is
// refused: "a/../b" fails at its second part, while "a..b/c" passes.
bool entryNameStaysInside(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  for (char c : name) {
    // ":" names a drive or an alternate stream on Windows; control characters no file.
    if (c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  for (;;) {
    const std::size_t end = name.find_first_of("/\\");
    if (name.substr(0, end) == "..") return false;
    if (end == std::string_view::npos) return true;
    name.remove_prefix(end + 1);
  }
}

PreparedRelease prepareRelease(const std::filesystem::path& downloaded, std::string_view fileName,
                               const std::filesystem::path& folder, UnpackLimits limits) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return refused("the unpack folder cannot be made");
  if (const std::optional<InstallerKind> kind = installerKindOf(fileName)) {
    const std::filesystem::path target = installerPath(folder, *kind);
    // Replacing an existing file lets a folder that already holds an installer of this kind be
    // used again.
    std::filesystem::copy_file(downloaded, target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return refused("the installer cannot be written to the data folder");
    return {Installer{target, *kind}, {}};
  }
  if (endsWithNoCase(fileName, ".zip")) return unzip(downloaded, folder, limits);
  return refused("the release file is neither an installer nor a zip archive");
}

}  // namespace pellora::online
