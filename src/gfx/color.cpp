/*
 * Turns colour text into Color values and back, and blends colours channel by channel. Parsing
 * trims spaces, picks the hash or function form by how the text starts, and gives none at the
 * first part that does not fit. Shading and mixing clamp their factor, then share one rounding
 * helper.
 */
#include "gfx/color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pellora::gfx {
namespace {

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<Color> parseHash(std::string_view hex) {
  int digits[8] = {};
  // Checked before the loop, so digits is never indexed past its eight entries.
  if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    auto d = hexDigit(hex[i]);
    if (!d) return std::nullopt;
    digits[i] = *d;
  }
  // One digit stands for itself doubled, d × 16 + d = d × 17: f gives 255, 8 gives 136 (0x88).
  if (hex.size() == 3) return Color::rgb(digits[0] * 17, digits[1] * 17, digits[2] * 17);
  Color c = Color::rgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                       digits[4] * 16 + digits[5]);
  if (hex.size() == 8) c.a = (digits[6] * 16 + digits[7]) / 255.0;
  return c;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return s;
}

std::optional<double> number(std::string_view s) {
  s = trim(s);
  if (s.empty()) return std::nullopt;
  double v = 0;
  // from_chars does not take a leading "." ("rgba(40,10,60,.75)"), so give it a zero.
  std::string text;
  if (s.front() == '.') text.push_back('0');
  text.append(s);
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (err != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// "r, g, b" or "r, g, b, a" inside rgb( ) or rgba( ).
std::optional<Color> parseFunction(std::string_view args, bool withAlpha) {
  double v[4] = {0, 0, 0, 1};
  const int count = withAlpha ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    const auto comma = args.find(',');
    const bool last = i == count - 1;
    // A comma must follow each value but the last, so too few and too many values both fail. On
    // the last pass comma is npos and substr takes the whole rest.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    auto n = number(args.substr(0, comma));
    if (!n) return std::nullopt;
    v[i] = *n;
    if (!last) args.remove_prefix(comma + 1);
  }
  auto channel = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 255.0))); };
  return Color::rgb(channel(v[0]), channel(v[1]), channel(v[2]), std::clamp(v[3], 0.0, 1.0));
}

std::uint8_t roundHalfUp(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  text = trim(text);
  if (text.starts_with('#')) return parseHash(text.substr(1));
  for (bool alpha : {true, false}) {
    const std::string_view head = alpha ? "rgba(" : "rgb(";
    // The head ends in an opening bracket, so both tests cannot match the same character and the
    // length below never wraps: "rgb()" leaves an empty list, which number refuses.
    if (text.starts_with(head) && text.ends_with(')'))
      return parseFunction(text.substr(head.size(), text.size() - head.size() - 1), alpha);
  }
  return std::nullopt;
}

Color Color::hex(std::string_view text) {
  return parse(text).value_or(black());
}

Color Color::shaded(double f) const {
  f = std::clamp(f, -1.0, 1.0);
  // With v = 100, f = −0.25 gives 75 and f = 0.25 gives 138.75, rounded to 139.
  auto shade = [f](std::uint8_t v) { return roundHalfUp(f < 0 ? v * (1 + f) : v + (255 - v) * f); };
  return Color{shade(r), shade(g), shade(b), a};
}

Color Color::mixed(Color other, double t) const {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](std::uint8_t x, std::uint8_t y) { return roundHalfUp(x + (y - x) * t); };
  return Color{mix(r, other.r), mix(g, other.g), mix(b, other.b), a + (other.a - a) * t};
}

std::string Color::toHex() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

}  // namespace pellora::gfx
