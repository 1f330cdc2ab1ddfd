/*
 * Puts font bytes behind a file name whose life is tied to the FontFile object. create() returns
 * an object only once all the bytes are written, and null otherwise. The destructor closes the
 * descriptor or deletes the file, so the name must not be used afterwards.
 */
#include "platform/fonts/font_file.h"

#include "platform/files/utf8_path.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#else
#include <cstdio>
#include <random>
#endif

namespace pellora {

#if defined(__linux__)

std::unique_ptr<FontFile> FontFile::create(std::string_view bytes) {
  const int fd = memfd_create("pellora-font", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each round goes on from `done`; empty input gives an
  // empty file.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    done += static_cast<std::size_t>(n);
  }
  // With descriptor 7 the name is /proc/self/fd/7, which resolves only while this process keeps 7
  // open.
  return std::unique_ptr<FontFile>(new FontFile(fd, {}, "/proc/self/fd/" + std::to_string(fd)));
}

FontFile::~FontFile() {
  close(handle_);
}

#else

std::unique_ptr<FontFile> FontFile::create(std::string_view bytes) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  const std::filesystem::path file =
      folder / ("pellora-font-" + std::to_string(std::random_device{}()) + ".otf");
  std::FILE* out = openFile(file, "wb");
  if (out == nullptr) return nullptr;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  // Asked only now because narrowFileName needs an existing file.
  const std::optional<std::string> name = narrowFileName(file);
  if (!written || !closed || !name) {
    std::filesystem::remove(file, error);
    return nullptr;
  }
  return std::unique_ptr<FontFile>(new FontFile(-1, file, *name));
}

FontFile::~FontFile() {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

#endif

}  // namespace pellora
