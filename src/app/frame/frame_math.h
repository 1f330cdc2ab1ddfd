// The small rules of the frame loop and the resize handler: the pixel ratio cap, the
// surface's pixel size, the frame step cap, the debug switch and the splash's timing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/clock.h"

namespace pellora::app {

inline constexpr double kMaxPixelRatio = 2.0;
inline constexpr double kMaxFrameStep = 0.05;  // seconds
inline constexpr Millis kFramePeriodMs = 16;   // frames while something moves, about 60 a second
inline constexpr std::string_view kDebugKey = "pellora.debug";

// The ratio in use: the platform's (1 when it gives none or nonsense), at most 2.
[[nodiscard]] double cappedRatio(double platformRatio);

struct PixelSize {
  int width = 0, height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};
// The drawing surface's pixel size: logical size × ratio, each rounded to the nearest pixel.
[[nodiscard]] PixelSize surfacePixels(double width, double height, double ratio);

// How logical pixels map onto a target of `target` device pixels: the ratio where the target
// has the surface's pixel size at that ratio, otherwise stretched to fill it.
struct DeviceScale {
  double x = 1, y = 1;
};
[[nodiscard]] DeviceScale deviceScale(double width, double height, double ratio, PixelSize target);

// Seconds from the previous frame to this one, never more than 0.05 and never negative.
[[nodiscard]] double frameStep(Millis previous, Millis now);
// The step of a frame: one frame period (0.016 s) for the first frame after the loop slept
// with nothing moving, so an animation that starts then runs its whole length; otherwise the
// time since the previous frame as frameStep gives it (a stall is capped).
[[nodiscard]] double frameStep(Millis previous, Millis now, bool afterIdle);

// On only when the store holds exactly "1"; a missing or unreadable value is off.
[[nodiscard]] bool debugSwitch(const std::optional<std::string>& stored);

struct SplashTiming {
  Millis fadeAt;  // from set-up
  Millis goneAt;
  constexpr bool operator==(const SplashTiming&) const = default;
};
[[nodiscard]] constexpr SplashTiming splashTiming(bool debug) {
  return debug ? SplashTiming{0, 50} : SplashTiming{1200, 1700};
}
inline constexpr Millis kSplashFadeMs = 450;

// The splash's opacity `sinceFade` ms after it began to fade (1 before, 0 after 450 ms).
[[nodiscard]] double splashOpacity(Millis sinceFade);

}  // namespace pellora::app
