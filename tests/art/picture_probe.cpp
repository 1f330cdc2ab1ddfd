/*
 * Tells picture formats apart by their leading bytes, then reads sizes and pixels on the strength
 * of that answer. The size, pixel and icon readers each call sniffFormat first and give none when
 * it names a format they do not handle. libwebp parses WebP data, while PNG and ICO fields are
 * picked out by hand after a length check. The functions share no state.
 */
#include "picture_probe.h"

#include <webp/decode.h>

#include <fstream>
#include <iterator>

namespace pellora::art_test {

namespace {

// The caller must have checked that at + 3 is inside the bytes. The cast through unsigned char
// stops a byte such as 0x89 from being sign-extended into the higher bits.
std::uint32_t bigEndian32(std::string_view bytes, size_t at) {
  auto byte = [&](size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

int littleEndian16(std::string_view bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

}  // namespace

PictureFormat sniffFormat(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") {
    return PictureFormat::WebP;
  }
  if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") return PictureFormat::Png;
  // The explicit length 4 is needed because a plain literal would end at its first NUL. Six bytes
  // are required so that icoSizes can read the count at offset 4.
  if (bytes.size() >= 6 && bytes.substr(0, 4) == std::string_view("\0\0\1\0", 4)) {
    return PictureFormat::Ico;
  }
  const auto start = bytes.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && bytes.substr(start, 4) == "<svg")
    return PictureFormat::Svg;
  return PictureFormat::Unknown;
}

std::optional<PixelSize> pictureSize(std::string_view bytes) {
  switch (sniffFormat(bytes)) {
    case PictureFormat::WebP: {
      int width = 0, height = 0;
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      if (!WebPGetInfo(data, bytes.size(), &width, &height)) return std::nullopt;
      return PixelSize{width, height};
    }
    case PictureFormat::Png:
      // The IHDR chunk comes first: length, "IHDR", width, height.
      if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
      return PixelSize{static_cast<int>(bigEndian32(bytes, 16)),
                       static_cast<int>(bigEndian32(bytes, 20))};
    default:
      return std::nullopt;
  }
}

std::optional<Pixels> decodeWebP(std::string_view bytes) {
  if (sniffFormat(bytes) != PictureFormat::WebP) return std::nullopt;
  Pixels out;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::uint8_t* raw = WebPDecodeRGBA(data, bytes.size(), &out.width, &out.height);
  if (raw == nullptr) return std::nullopt;
  const size_t count = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  out.rgba.resize(count);
  for (size_t i = 0; i < count; ++i) {
    out.rgba[i] = Rgba{raw[4 * i], raw[4 * i + 1], raw[4 * i + 2], raw[4 * i + 3]};
  }
  // The buffer belongs to libwebp and must go back through WebPFree, after the pixels are copied
  // out.
  WebPFree(raw);
  return out;
}

std::optional<std::vector<int>> icoSizes(std::string_view bytes) {
  if (sniffFormat(bytes) != PictureFormat::Ico) return std::nullopt;
  const int count = littleEndian16(bytes, 4);
  // A 6-byte header is followed by 16 bytes per entry, so 7 entries need at least 118 bytes.
  if (bytes.size() < 6 + 16 * static_cast<size_t>(count)) return std::nullopt;
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const int width = static_cast<unsigned char>(bytes[6 + 16 * static_cast<size_t>(i)]);
    sizes.push_back(width == 0 ? 256 : width);
  }
  return sizes;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pellora::art_test
