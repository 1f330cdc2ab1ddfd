#include "platform/files/utf8_path.h"

#include <algorithm>
#include <cstdlib>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>
#endif

namespace pellora {

std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

#if defined(_WIN32)

namespace {

bool isAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The narrow name of an existing file.
std::optional<std::string> systemNarrowName(const std::filesystem::path& file) {
  const std::string utf8 = utf8FromPath(file);
  if (isAscii(utf8) || GetACP() == CP_UTF8) return utf8;
  std::vector<wchar_t> shortName(MAX_PATH);
  for (;;) {
    const DWORD n =
        GetShortPathNameW(file.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
    if (n == 0) return std::nullopt;
    if (n < shortName.size()) {
      const std::string shortUtf8 =
          utf8FromPath(std::filesystem::path(std::wstring(shortName.data(), n)));
      if (isAscii(shortUtf8)) return shortUtf8;
      return std::nullopt;  // the volume keeps no short names, or this one is not ASCII
    }
    shortName.resize(n);
  }
}

}  // namespace

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
  const std::string narrowMode(mode);
  const std::wstring wideMode(narrowMode.begin(), narrowMode.end());  // modes are ASCII
  return _wfopen(file.c_str(), wideMode.c_str());
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
  const std::string narrowName(name);
  const std::wstring wideName(narrowName.begin(), narrowName.end());  // our names are ASCII
  std::vector<wchar_t> value(MAX_PATH);
  for (;;) {
    const DWORD n =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return std::nullopt;  // unset, or set to nothing
    if (n < value.size()) return std::filesystem::path(std::wstring(value.data(), n));
    value.resize(n);  // n is the size it needs, its end included
  }
}

#else

std::FILE* openFile(const std::filesystem::path& file, const char* mode) {
  return std::fopen(file.c_str(), mode);
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == 0) return std::nullopt;
  return pathFromUtf8(value);
}

namespace {

// File names here are bytes, passed through as they are.
std::optional<std::string> systemNarrowName(const std::filesystem::path& file) {
  return file.string();
}

}  // namespace

#endif

std::optional<std::string> narrowFileName(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  return systemNarrowName(file);
}

}  // namespace pellora
