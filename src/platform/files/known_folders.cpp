/*
 * Asks Windows for its known folders and builds the game's own folder below one of them. On other
 * systems both lookups answer none, so the derived folder is none too.
 */
#include "platform/files/known_folders.h"

#include "platform/files/utf8_path.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace pellora {

#if defined(_WIN32)

namespace {

std::optional<std::filesystem::path> knownFolder(REFKNOWNFOLDERID id) {
  PWSTR found = nullptr;
  std::optional<std::filesystem::path> folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &found)) && found != nullptr &&
      *found != 0) {
    // The path copies the text, so it outlives the buffer freed below.
    folder = std::filesystem::path(found);
  }
  CoTaskMemFree(found);  // owned by the caller even when the call failed
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> localAppDataFolder() {
  return knownFolder(FOLDERID_LocalAppData);
}

std::optional<std::filesystem::path> systemFontsFolder() {
  return knownFolder(FOLDERID_Fonts);
}

#else

std::optional<std::filesystem::path> localAppDataFolder() {
  return std::nullopt;
}

std::optional<std::filesystem::path> systemFontsFolder() {
  return std::nullopt;
}

#endif

std::optional<std::filesystem::path> localDataFolder(std::string_view maker,
                                                     std::string_view product) {
  const std::optional<std::filesystem::path> base = localAppDataFolder();
  if (!base) return std::nullopt;
  const std::filesystem::path folder = *base / pathFromUtf8(maker) / pathFromUtf8(product);
  std::error_code error;
  // The error code keeps this from throwing on a file system failure. Its value is not read,
  // because the directory check decides: a folder that already existed passes, while a plain file
  // in its place gives none.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  return folder;
}

}  // namespace pellora
