// The files the service hands out: the seasons file, the release manifest and the release
// files, all from one content folder. A request path reaches only regular files inside that
// folder: no "..", no hidden names, no symbolic links (followed nowhere, in or out), no
// directory listings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::service {

inline constexpr std::string_view kSeasonsPath = "/seasons.json";
inline constexpr std::string_view kManifestPath = "/updates/pellora/windows.json";

// The folder names of a request path, or none when the path could leave the folder or name
// something hidden: it must start with "/", and no part may be empty, ".", "..", start with
// ".", or hold "\", a control character or ":".
[[nodiscard]] std::optional<std::vector<std::string>> contentPathParts(std::string_view path);

// The media type served for a file name, by its extension.
[[nodiscard]] std::string contentTypeFor(std::string_view name);

// An open file descriptor, closed when the last holder lets go.
class OpenFile {
 public:
  OpenFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Reads up to `length` bytes at `offset`; returns the count read, 0 at the end or on error.
  std::size_t readAt(std::uint64_t offset, char* out, std::size_t length) const;

 private:
  int fd_;
  std::uint64_t size_;
};

class ContentFolder {
 public:
  // Opens the folder and checks its seasons file. On failure returns none and sets `error` to
  // one line saying why.
  [[nodiscard]] static std::unique_ptr<ContentFolder> open(const std::filesystem::path& folder,
                                                           std::string& error);
  ~ContentFolder();
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  // The regular file at a request path, or none (missing, a folder, a link, a path that
  // tries to leave the folder).
  [[nodiscard]] std::shared_ptr<OpenFile> openFile(std::string_view requestPath) const;

  // The seasons file to serve: the file as it is now when it passes the game's check,
  // otherwise the last copy that did (an edit that breaks it is never served).
  [[nodiscard]] std::string seasonsText();

 private:
  explicit ContentFolder(int dirFd) : dirFd_(dirFd) {}
  [[nodiscard]] std::optional<std::string> readWhole(std::string_view requestPath) const;

  int dirFd_;
  std::mutex seasonsMutex_;
  std::string seasons_;  // last valid seasons file
};

}  // namespace pellora::service
