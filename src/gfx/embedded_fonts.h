// EmbeddedFonts: a fontconfig configuration holding the system's fonts plus the Fredoka faces
// of the asset store. Used by TextEngine only. The system's fonts come from its own
// configuration, or on Windows from one made in code (platform/fonts/font_setup.h).
//
// Pango shapes text with HarfBuzz, which reads a face from a file name and cannot read web
// font files. So each web font is unpacked to a plain OpenType font and handed over as a
// file (see FontFile: in memory only where the system allows).
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.h"
#include "platform/fonts/font_file.h"

namespace pellora::gfx {

// The plain OpenType font inside a WOFF or WOFF2 file (or an OpenType file as it is); none
// when FreeType cannot read it.
[[nodiscard]] std::optional<std::string> unpackWebFont(std::string_view bytes);

class EmbeddedFonts {
 public:
  static constexpr const char* kFamily = "Fredoka";

  // Never fails: without usable fonts in the store, the configuration holds the system's.
  [[nodiscard]] static std::unique_ptr<EmbeddedFonts> load(const AssetStore& store);
  ~EmbeddedFonts();
  EmbeddedFonts(const EmbeddedFonts&) = delete;
  EmbeddedFonts& operator=(const EmbeddedFonts&) = delete;

  [[nodiscard]] FcConfig* config() const { return config_; }
  [[nodiscard]] bool has(int weight) const;

 private:
  explicit EmbeddedFonts(FcConfig* config) : config_(config) {}
  FcConfig* config_ = nullptr;
  std::vector<std::unique_ptr<FontFile>> files_;
  std::vector<int> weights_;
};

}  // namespace pellora::gfx
