// Color: an sRGB colour with straight (not premultiplied) alpha, as the game's tables write it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pellora::gfx {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  double a = 1;  // 0 (clear) to 1 (opaque)

  [[nodiscard]] static constexpr Color rgb(int r, int g, int b, double a = 1) {
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b), a};
  }
  [[nodiscard]] static constexpr Color white() { return rgb(255, 255, 255); }
  [[nodiscard]] static constexpr Color black() { return rgb(0, 0, 0); }
  [[nodiscard]] static constexpr Color transparent() { return rgb(0, 0, 0, 0); }

  // "#rgb", "#rrggbb", "#rrggbbaa", "rgb(r, g, b)" or "rgba(r, g, b, a)"; none otherwise.
  [[nodiscard]] static std::optional<Color> parse(std::string_view text);
  // For the game's own constant tables: parse, or opaque black when the text is malformed.
  [[nodiscard]] static Color hex(std::string_view text);

  [[nodiscard]] constexpr Color withAlpha(double alpha) const { return Color{r, g, b, alpha}; }
  // f < 0 darkens toward black by the share -f (v × (1 + f)); f > 0 lightens toward white by
  // the share f (v + (255 − v) × f); channels round half up; alpha is kept.
  [[nodiscard]] Color shaded(double f) const;
  [[nodiscard]] Color lightened(double share) const { return shaded(share); }
  [[nodiscard]] Color darkened(double share) const { return shaded(-share); }
  // The blend from this colour (t = 0) to `other` (t = 1), alpha included.
  [[nodiscard]] Color mixed(Color other, double t) const;
  [[nodiscard]] std::string toHex() const;  // "#rrggbb", alpha left out

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace pellora::gfx
