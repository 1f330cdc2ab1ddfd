// Reads just enough of a picture file to check it: its format, pixel size and, for WebP, its
// pixels. Used by the art tests; a file that is not what it claims to be comes back as none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::art_test {

enum class PictureFormat { WebP, Png, Svg, Ico, Unknown };

// The format by the file's first bytes.
[[nodiscard]] PictureFormat sniffFormat(std::string_view bytes);

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A decoded WebP picture, rows top first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<Rgba> rgba;

  [[nodiscard]] Rgba at(int x, int y) const { return rgba[static_cast<size_t>(y * width + x)]; }
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Width and height from a WebP or PNG header; none for anything else or a damaged header.
[[nodiscard]] std::optional<PixelSize> pictureSize(std::string_view bytes);

[[nodiscard]] std::optional<Pixels> decodeWebP(std::string_view bytes);

// The sizes an .ico holds, in the order of its directory (an entry of 0 means 256).
[[nodiscard]] std::optional<std::vector<int>> icoSizes(std::string_view bytes);

[[nodiscard]] std::optional<std::string> readFile(const std::string& path);

}  // namespace pellora::art_test
