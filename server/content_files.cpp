/*
 * Serves files from one folder that is held open as a descriptor for the object's lifetime. A
 * request path is first split into checked names, then opened name by name relative to that
 * descriptor, and the result is a shared handle that closes itself. The seasons file takes the
 * same route but is read whole and validated, and the last good text is kept under a mutex.
 * Opening the folder fails unless that file is valid, so there is a good copy from the start.
 */
#include "content_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "wire/seasons_file_check.h"

namespace pellora::service {

namespace {

// 1 MiB, applied when a file is read whole into memory; files handed out through openFile have no
// such limit.
constexpr std::uint64_t kMaxSeasonsFile = 1 << 20;

bool isSafePart(std::string_view part) {
  if (part.empty() || part.front() == '.') return false;  // ".", "..", hidden names
  for (char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '\\' || c == ':') return false;
  }
  return true;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<std::vector<std::string>> contentPathParts(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const auto part =
        path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    // An empty part is refused, which rules out "/", "//" and a trailing slash. The count is
    // tested before adding, so 16 names pass and a 17th does not.
    if (!isSafePart(part) || parts.size() >= 16) return std::nullopt;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

std::string contentTypeFor(std::string_view name) {
  struct Type {
    std::string_view extension;
    std::string_view media;
  };
  static constexpr std::array<Type, 7> kTypes{{
      {".json", "application/json"},
      {".exe", "application/vnd.microsoft.portable-executable"},
      {".msi", "application/x-msi"},
      {".zip", "application/zip"},
      {".minisig", "text/plain"},
      {".sig", "text/plain"},
      {".txt", "text/plain"},
  }};
  for (const auto& type : kTypes) {
    if (endsWith(name, type.extension)) return std::string(type.media);
  }
  return "application/octet-stream";
}

OpenFile::~OpenFile() {
  ::close(fd_);
}

std::size_t OpenFile::readAt(std::uint64_t offset, char* out, std::size_t length) const {
  // pread takes its own offset and leaves the descriptor's position alone, so several holders can
  // read one file at once.
  const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

std::unique_ptr<ContentFolder> ContentFolder::open(const std::filesystem::path& folder,
                                                   std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the content folder " + folder.string();
    return nullptr;
  }
  // From here the object owns the descriptor, and the error returns below close it through the
  // destructor.
  std::unique_ptr<ContentFolder> content(new ContentFolder(fd));
  const auto seasons = content->readWhole(kSeasonsPath);
  if (!seasons) {
    error = "cannot read seasons.json in the content folder " + folder.string();
    return nullptr;
  }
  if (!isValidSeasonsFileText(*seasons)) {
    error =
        "seasons.json in the content folder " + folder.string() + " is not a valid seasons file";
    return nullptr;
  }
  content->seasons_ = *seasons;
  return content;
}

ContentFolder::~ContentFolder() {
  ::close(dirFd_);
}

std::shared_ptr<OpenFile> ContentFolder::openFile(std::string_view requestPath) const {
  const auto parts = contentPathParts(requestPath);
  if (!parts) return nullptr;
  // Walk down one name at a time, refusing links at every step, so nothing outside the
  // folder (and no link inside it) is ever opened.
  int dir = dirFd_;
  int fd = -1;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const bool last = i + 1 == parts->size();
    // O_NOFOLLOW guards just the last name of a path, hence one openat per name. O_NONBLOCK keeps
    // the open from hanging on a FIFO with no writer; the fstat below then turns it away.
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
    fd = ::openat(dir, (*parts)[i].c_str(), flags);
    // Closes the folder just stepped through, whether or not the open worked, but never dirFd_,
    // which later requests need. For "/a/b", "a" is closed once "b" has been tried.
    if (dir != dirFd_) ::close(dir);
    if (fd < 0) return nullptr;
    dir = fd;
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the type and size belong to the very file that will
  // be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_shared<OpenFile>(fd, static_cast<std::uint64_t>(info.st_size));
}

std::optional<std::string> ContentFolder::readWhole(std::string_view requestPath) const {
  const auto file = openFile(requestPath);
  if (!file || file->size() > kMaxSeasonsFile) return std::nullopt;
  std::string text(file->size(), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const std::size_t got = file->readAt(done, text.data() + done, text.size() - done);
    // No bytes before the expected size means a read error or a file that shrank; a partial text
    // is not returned.
    if (got == 0) return std::nullopt;
    done += got;
  }
  return text;
}

std::string ContentFolder::seasonsText() {
  // Read before taking the lock, so a slow disk does not hold up other callers.
  auto now = readWhole(kSeasonsPath);
  std::lock_guard lock(seasonsMutex_);
  // Comparing first spares the validation when nothing changed. A missing, oversized or invalid
  // file leaves the stored copy as it was.
  if (now && *now != seasons_ && isValidSeasonsFileText(*now)) seasons_ = std::move(*now);
  return seasons_;
}

}  // namespace pellora::service
