// FontFile: bytes of a font reachable under a file name for as long as the object lives, for
// the font libraries that read faces from files only (HarfBuzz through Pango, fontconfig).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pellora {

class FontFile {
 public:
  // On Linux an anonymous in-memory file, named through /proc; elsewhere a private temporary
  // file, removed again with the object. Null when it cannot be made or named.
  [[nodiscard]] static std::unique_ptr<FontFile> create(std::string_view bytes);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // The name to hand the font libraries (see narrowFileName in platform/files/utf8_path.h).
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  FontFile(int handle, std::filesystem::path file, std::string path)
      : handle_(handle), file_(std::move(file)), path_(std::move(path)) {}
  int handle_ = -1;             // the in-memory file's descriptor; -1: none
  std::filesystem::path file_;  // the temporary file; empty: none
  std::string path_;
};

}  // namespace pellora
