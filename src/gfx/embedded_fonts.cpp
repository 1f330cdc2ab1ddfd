#include "gfx/embedded_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <optional>

#include "platform/fonts/font_setup.h"

namespace pellora::gfx {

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

// The system's fonts: its own configuration, or the one made for it where it has none.
FcConfig* systemFontConfig() {
  const std::optional<std::string> builtIn = builtInFontConfiguration(fontCacheFolder());
  if (!builtIn) return FcInitLoadConfigAndFonts();
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(builtIn->c_str()),
                                      FcFalse) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return FcConfigCreate();  // the embedded faces alone
  }
  return config;
}

}  // namespace

std::unique_ptr<EmbeddedFonts> EmbeddedFonts::load(const AssetStore& store) {
  FcConfig* config = systemFontConfig();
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
