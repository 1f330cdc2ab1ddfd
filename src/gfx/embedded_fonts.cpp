#include "gfx/embedded_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#else
#include <filesystem>
#include <fstream>
#include <random>
#endif

namespace pellora::gfx {

#if defined(__linux__)
// An anonymous in-memory file, named through /proc.
std::unique_ptr<FontFile> FontFile::create(std::string_view bytes) {
  const int fd = memfd_create("pellora-font", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return nullptr;
    }
    done += static_cast<std::size_t>(n);
  }
  return std::unique_ptr<FontFile>(new FontFile(fd, "/proc/self/fd/" + std::to_string(fd)));
}

FontFile::~FontFile() {
  close(handle_);
}
#else
// Elsewhere a private temporary file, removed again with the object.
std::unique_ptr<FontFile> FontFile::create(std::string_view bytes) {
  std::error_code error;
  const auto dir = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  const auto name = dir / ("pellora-font-" + std::to_string(std::random_device{}()) + ".otf");
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) return nullptr;
  return std::unique_ptr<FontFile>(new FontFile(-1, name.string()));
}

FontFile::~FontFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}
#endif

std::optional<std::string> unpackWebFont(std::string_view bytes) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return std::nullopt;
  std::optional<std::string> out;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &face) == 0) {
    // Table tag 0 is the whole font: for web fonts, FreeType's unpacked OpenType file.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &length) == 0 && length > 0) {
      std::string sfnt(length, '\0');
      if (FT_Load_Sfnt_Table(face, 0, 0, reinterpret_cast<FT_Byte*>(sfnt.data()), &length) == 0)
        out = std::move(sfnt);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return out;
}

namespace {

// The web fonts name their family "Fredoka Light" (with the weight as the style); the game
// asks for "Fredoka", so the family is renamed when the faces are scanned.
constexpr const char* kRenameRule = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="scan">
    <test name="family"><string>Fredoka Light</string></test>
    <edit name="family" mode="assign" binding="same"><string>Fredoka</string></edit>
  </match>
</fontconfig>
)";

}  // namespace

std::unique_ptr<EmbeddedFonts> EmbeddedFonts::load(const AssetStore& store) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) config = FcConfigCreate();
  std::unique_ptr<EmbeddedFonts> fonts(new EmbeddedFonts(config));
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRenameRule), FcFalse);

  for (int weight : {600, 700}) {
    for (std::string_view format : {"woff2", "woff"}) {
      const auto path = store.fredokaPath(weight, format);
      const auto bytes = path ? store.read(*path) : std::nullopt;
      const auto sfnt = bytes ? unpackWebFont(*bytes) : std::nullopt;
      auto file = sfnt ? FontFile::create(*sfnt) : nullptr;
      if (!file ||
          !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file->path().c_str())))
        continue;
      fonts->files_.push_back(std::move(file));
      fonts->weights_.push_back(weight);
      break;  // one format per weight is enough
    }
  }
  return fonts;
}

EmbeddedFonts::~EmbeddedFonts() {
  if (config_) FcConfigDestroy(config_);
}

bool EmbeddedFonts::has(int weight) const {
  return std::find(weights_.begin(), weights_.end(), weight) != weights_.end();
}

}  // namespace pellora::gfx
