/*
 * Pure arithmetic for pixel sizes, frame steps and the splash fade, with out-of-range input
 * brought back into range.
 */
#include "app/frame/frame_math.h"

#include <algorithm>
#include <cmath>

namespace pellora::app {

double cappedRatio(double platformRatio) {
  // NaN would slip past the <= 0 test alone, and infinity would end up as the cap.
  if (!std::isfinite(platformRatio) || platformRatio <= 0) return 1.0;
  return std::min(kMaxPixelRatio, platformRatio);
}

PixelSize surfacePixels(double width, double height, double ratio) {
  auto pixels = [ratio](double logical) {
    return std::max(0, static_cast<int>(std::lround(std::max(0.0, logical) * ratio)));
  };
  return {pixels(width), pixels(height)};
}

DeviceScale deviceScale(double width, double height, double ratio, PixelSize target) {
  // Rounding makes the division inexact: width 101 at ratio 1.5 gives 152 pixels, and 152 / 101 is
  // about 1.505, a slight stretch.
  if (surfacePixels(width, height, ratio) == target) return {ratio, ratio};
  return {target.width / width, target.height / height};
}

double frameStep(Millis previous, Millis now) {
  const double seconds = static_cast<double>(now - previous) / 1000.0;
  // A 200 ms gap gives 0.05; a clock that went back gives 0.
  return std::clamp(seconds, 0.0, kMaxFrameStep);
}

double frameStep(Millis previous, Millis now, bool afterIdle) {
  if (afterIdle) return static_cast<double>(kFramePeriodMs) / 1000.0;
  return frameStep(previous, now);
}

bool debugSwitch(const std::optional<std::string>& stored) {
  return stored && *stored == "1";
}

double splashOpacity(Millis sinceFade) {
  if (sinceFade <= 0) return 1.0;
  if (sinceFade >= kSplashFadeMs) return 0.0;
  // Linear: 225 ms into the fade gives 0.5.
  return 1.0 - static_cast<double>(sinceFade) / static_cast<double>(kSplashFadeMs);
}

}  // namespace pellora::app
