// Paths as the game holds them (std::filesystem::path) and as text. Text paths are UTF-8 on
// every system: the game's settings, SQLite and the other C libraries take them so. On Windows
// a path reaches the system in UTF-16, never through the ANSI code page, so a user folder such
// as "Zoë" or "山田" works whatever the system's language.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// The path a UTF-8 text names. (Built from plain char text, a Windows path would take each
// byte for a character of the ANSI code page.)
[[nodiscard]] std::filesystem::path pathFromUtf8(std::string_view text);

// The path as UTF-8 text, as SQLite and libzip take file names on every system.
[[nodiscard]] std::string utf8FromPath(const std::filesystem::path& path);

// Opens `file` with C stdio (`mode` as for fopen); on Windows through its UTF-16 name. Null
// when it cannot be opened.
[[nodiscard]] std::FILE* openFile(const std::filesystem::path& file, const char* mode);

// The environment variable `name` as a path (read in UTF-16 on Windows); none when it is unset
// or empty.
[[nodiscard]] std::optional<std::filesystem::path> environmentPath(const char* name);

// A name of the existing `file` that the C libraries which take narrow file names all read
// the same way: the ones that read it as UTF-8 (HarfBuzz, SQLite) and the ones that hand it to
// the system's narrow calls (FreeType, fontconfig). Elsewhere that is the path itself. On
// Windows: the path when it is ASCII, or when the program's code page is UTF-8; else its short
// (8.3) form when that is ASCII; none when no such name exists.
[[nodiscard]] std::optional<std::string> narrowFileName(const std::filesystem::path& file);

}  // namespace pellora
