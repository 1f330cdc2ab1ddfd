#include "platform/fonts/font_setup.h"

#include <string_view>

#include "platform/files/data_folder.h"
#include "platform/files/known_folders.h"
#include "platform/files/utf8_path.h"

namespace pellora {

namespace {

// `text` as XML character data.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The families the game's text falls back on: Windows' own, with its colour emoji font (and
// the one many other systems have, where it was installed) before its symbol font.
constexpr std::string_view kFallbacks = R"(  <alias>
    <family>Fredoka</family>
    <default><family>sans-serif</family></default>
  </alias>
  <alias>
    <family>sans-serif</family>
    <prefer>
      <family>Segoe UI</family>
      <family>Segoe UI Emoji</family>
      <family>Noto Color Emoji</family>
      <family>Segoe UI Symbol</family>
    </prefer>
  </alias>
  <alias>
    <family>emoji</family>
    <prefer><family>Segoe UI Emoji</family><family>Noto Color Emoji</family></prefer>
  </alias>
)";

}  // namespace

std::optional<std::filesystem::path> fontCacheFolder() {
  if (!systemFontsFolder()) return std::nullopt;  // only where the configuration is ours
  const std::optional<std::filesystem::path> data = ownDataFolder();
  if (!data) return std::nullopt;
  return *data / "fontconfig";
}

std::optional<std::string> builtInFontConfiguration(
    const std::optional<std::filesystem::path>& cacheFolder) {
  const std::optional<std::filesystem::path> fonts = systemFontsFolder();
  if (!fonts) return std::nullopt;
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  if (const std::optional<std::string> name = narrowFileName(*fonts)) {
    xml += "  <dir>" + escaped(*name) + "</dir>\n";
  }
  if (cacheFolder) {
    std::error_code error;
    std::filesystem::create_directories(*cacheFolder, error);
    if (const std::optional<std::string> name = narrowFileName(*cacheFolder)) {
      xml += "  <cachedir>" + escaped(*name) + "</cachedir>\n";
    }
  }
  xml += kFallbacks;
  return xml + "</fontconfig>\n";
}

}  // namespace pellora
