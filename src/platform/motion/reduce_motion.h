// The player's preference to reduce motion: the game's falling particles stay away while it
// is on. Read once, when the particles are made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellora {

// Where the preference may be written down.
struct MotionSources {
  // PELLORA_REDUCE_MOTION: "1" turns the preference on and "0" off whatever the system
  // says; anything else (or unset) leaves it to the system.
  std::optional<std::string> setting;
  // The desktop's configuration folder ($XDG_CONFIG_HOME, else ~/.config); none: not read.
  std::optional<std::filesystem::path> configFolder;
  // The system's own switch for animations (Windows' "show animations"); none: it has none.
  std::optional<bool> systemAnimations = std::nullopt;
};

// The preference from these sources: the setting when it says "1" or "0", else the system's
// switch (animations off: reduce), else the desktop's own: GTK's settings.ini (gtk-4.0, then
// gtk-3.0) with gtk-enable-animations false or 0, or KDE's kdeglobals with
// AnimationDurationFactor 0. Off when none of them says anything.
[[nodiscard]] bool reduceMotionFrom(const MotionSources& sources);

// The preference of this machine: on Windows the system's "show animations" setting (off
// means reduce), elsewhere reduceMotionFrom the environment; PELLORA_REDUCE_MOTION wins on
// every system.
[[nodiscard]] bool prefersReducedMotion();

}  // namespace pellora
