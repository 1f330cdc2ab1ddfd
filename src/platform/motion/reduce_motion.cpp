/*
 * Decides whether to reduce motion in two steps: prefersReducedMotion gathers this machine's
 * sources, and reduceMotionFrom ranks them. The first source with a usable answer ends the search;
 * an unusable one passes the question on. Desktop files are opened only when both the setting and
 * the system's switch leave the matter open.
 */
#include "platform/motion/reduce_motion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace pellora {
namespace {

std::string trimmed(std::string_view text) {
  // isspace is undefined for negative values, so bytes go in as unsigned char.
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && space(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && space(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return std::string(text);
}

std::string lowered(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The value of `key` in an INI-style file (the last one written wins); none when the file or
// the key is missing. Sections are not told apart: the keys read here are unique in them.
std::optional<std::string> iniValue(const std::filesystem::path& file, std::string_view key) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::optional<std::string> found;
  for (std::string line; std::getline(in, line);) {
    // Only the first '=' splits the line: "gtk-enable-animations = False" gives "false". The key
    // must match in case; the value is lowered.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (trimmed(std::string_view(line).substr(0, eq)) == key) {
      found = lowered(trimmed(std::string_view(line).substr(eq + 1)));
    }
  }
  return found;
}

std::optional<bool> desktopReducesMotion(const std::filesystem::path& config) {
  for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
    if (const auto value = iniValue(config / gtk / "settings.ini", "gtk-enable-animations")) {
      // Any other value, such as "yes", counts as missing: the search goes on to the next folder
      // and then to KDE.
      if (*value == "false" || *value == "0") return true;
      if (*value == "true" || *value == "1") return false;
    }
  }
  if (const auto factor = iniValue(config / "kdeglobals", "AnimationDurationFactor")) {
    char* end = nullptr;
    const double value = std::strtod(factor->c_str(), &end);
    // strtod leaves `end` at the start when it finds no number, so such text decides nothing;
    // "0.5" gives false and "0" true.
    if (end != factor->c_str()) return value <= 0;
  }
  return std::nullopt;
}

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == 0) return std::nullopt;
  return std::string(value);
}

#if !defined(_WIN32)
std::optional<std::filesystem::path> configFolder() {
  if (auto xdg = environment("XDG_CONFIG_HOME")) return std::filesystem::path(*xdg);
  if (auto home = environment("HOME")) return std::filesystem::path(*home) / ".config";
  return std::nullopt;
}
#endif

}  // namespace

bool reduceMotionFrom(const MotionSources& sources) {
  if (sources.setting) {
    const std::string value = trimmed(*sources.setting);
    if (value == "1") return true;
    if (value == "0") return false;
  }
  // The switch says animations are shown, the result that they are reduced, hence the negation.
  if (sources.systemAnimations) return !*sources.systemAnimations;
  if (!sources.configFolder) return false;
  return desktopReducesMotion(*sources.configFolder).value_or(false);
}

bool prefersReducedMotion() {
  MotionSources sources;
  sources.setting = environment("PELLORA_REDUCE_MOTION");
#if defined(_WIN32)
  BOOL animations = TRUE;
  // When the call fails the switch stays unset, and with no configFolder here an undecided setting
  // then ends in false.
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) != 0) {
    sources.systemAnimations = animations != FALSE;
  }
#else
  sources.configFolder = configFolder();
#endif
  return reduceMotionFrom(sources);
}

}  // namespace pellora
