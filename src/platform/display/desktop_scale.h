// The desktop's scale factor: how many device pixels a logical pixel of the game takes, so
// that a high-DPI desktop shows the window at the same apparent size, drawn sharper. Where
// the window system scales by itself (Windows with its DPI awareness, Wayland) it is not
// needed; on X11 it is read from, in this order:
//   PELLORA_SCALE  the game's own setting, a number such as 1, 1.5 or 2
//   GDK_SCALE      the desktop's whole-number scale
//   Xft.dpi        the X server's resource, as dpi / 96
// and is 1 when none says anything usable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

inline constexpr double kMinDesktopScale = 0.5;  // 48 dpi
inline constexpr double kMaxDesktopScale = 4.0;  // 384 dpi

// Where the scale is read from; the window supplies the real ones, tests their own.
class ScaleSources {
 public:
  virtual ~ScaleSources() = default;
  [[nodiscard]] virtual std::optional<std::string> environment(const char* name) const = 0;
  // The X server's resource database as text (its RESOURCE_MANAGER); none without one.
  [[nodiscard]] virtual std::optional<std::string> xResources() const = 0;
};

struct DesktopScale {
  double scale = 1.0;
  std::string source;   // the setting it came from: "PELLORA_SCALE", "GDK_SCALE", "Xft.dpi", ""
  std::string problem;  // a setting that was set but ignored, and why; empty when none
};

[[nodiscard]] DesktopScale desktopScale(const ScaleSources& sources);

// The value of Xft.dpi in a resource database's text; none when absent or not a number.
[[nodiscard]] std::optional<double> xftDpi(std::string_view resources);

// The process's environment; no X resources.
class EnvironmentScaleSources : public ScaleSources {
 public:
  [[nodiscard]] std::optional<std::string> environment(const char* name) const override;
  [[nodiscard]] std::optional<std::string> xResources() const override { return std::nullopt; }
};

}  // namespace pellora
