/*
 * Decodes WebP and PNG bytes into Cairo image surfaces and serves resampled copies and single
 * pixels from them. decode picks a decoder by signature; the decoder hands its one surface
 * reference to a Picture, or returns an empty Picture on failure. scaled keeps its results as user
 * data on the surface itself, so Picture copies sharing a surface share the kept copies too, and
 * these are freed with it. Raw pixel writes are followed by marking the surface dirty, so that
 * Cairo notices them.
 */
#include "gfx/picture.h"

#include <webp/decode.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace pellora::gfx {
namespace {

// Opaque pictures are kept without alpha: Cairo then copies their pixels instead of blending.
cairo_surface_t* newImage(int width, int height, bool opaque = false) {
  cairo_surface_t* s =
      cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
  // Cairo reports failure through the status of a non-null error surface; it becomes null here so
  // callers have one thing to test.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// Many pictures carry an alpha channel that is opaque everywhere; those are kept as RGB24.
cairo_surface_t* withoutUnusedAlpha(cairo_surface_t* surface) {
  // Takes over the caller's reference: the result is either the same surface or a new one, with
  // the old one destroyed.
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      std::uint32_t word;
      std::memcpy(&word, row + 4 * x, 4);
      // The top byte of the native word is alpha on either byte order. The first pixel that is not
      // fully opaque settles that the channel is needed.
      if ((word >> 24) != 255) return surface;
    }
  }
  cairo_surface_t* opaque = newImage(width, height, true);
  if (!opaque) return surface;
  // Both formats take 32 bits per pixel, so equal widths give equal strides and one block copy
  // does. At alpha 255 premultiplied and plain colours are the same.
  std::memcpy(cairo_image_surface_get_data(opaque), data,
              static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  cairo_surface_mark_dirty(opaque);
  cairo_surface_destroy(surface);
  return opaque;
}

// Position in the PNG bytes between readChunk calls. `at` never passes bytes.size(), which keeps
// the unsigned subtraction in readChunk from wrapping.
struct ReadCursor {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  // Cairo wants exactly `length` bytes: with 10 left, a request for 16 fails and the cursor stays
  // where it is.
  if (cursor->bytes.size() - cursor->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes.data() + cursor->at, length);
  cursor->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Pictures larger than this on a side are refused as corrupt rather than allocated.
constexpr int kMaxSide = 8192;

}  // namespace

Picture Picture::adopt(cairo_surface_t* surface) {
  // The reference is consumed in every case. Other surface types are refused because the size and
  // pixel getters used here work on image surfaces only.
  if (surface && (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
                  cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)) {
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
  return Picture(surface);
}

Picture Picture::decode(std::string_view bytes) {
  // The four bytes between the two tags are the RIFF length. The size test comes first because
  // substr throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP")
    return decodeWebp(bytes);
  if (bytes.starts_with("\x89PNG")) return decodePng(bytes);
  return {};
}

Picture Picture::decodeWebp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) return {};
  const int width = features.width, height = features.height;
  // The size comes from the header alone, so oversized pictures are turned away before any pixels
  // are allocated.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return {};
  cairo_surface_t* surface = newImage(width, height, !features.has_alpha);
  if (!surface) return {};

  // Cairo's ARGB32 is a native-endian 32-bit word: B, G, R, A in memory on little-endian
  // machines. libwebp writes it premultiplied straight into the surface.
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  config.output.colorspace = std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;
  // libwebp writes into the surface's own memory, so it must follow Cairo's stride and the surface
  // must stay alive until decoding ends.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = cairo_image_surface_get_data(surface);
  config.output.u.RGBA.stride = cairo_image_surface_get_stride(surface);
  config.output.u.RGBA.size =
      static_cast<std::size_t>(config.output.u.RGBA.stride) * static_cast<std::size_t>(height);
  cairo_surface_flush(surface);
  const bool ok = WebPDecode(data, bytes.size(), &config) == VP8_STATUS_OK;
  // External memory is not freed by this call; the surface still owns its pixels.
  WebPFreeDecBuffer(&config.output);
  if (!ok) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_surface_mark_dirty(surface);
  return Picture(features.has_alpha ? withoutUnusedAlpha(surface) : surface);
}

Picture Picture::decodePng(std::string_view bytes) {
  ReadCursor cursor{bytes};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
  // On failure Cairo still returns a surface object, which has to be destroyed like any other.
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return {};
  }
  const cairo_format_t format = cairo_image_surface_get_format(png);
  if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) return Picture(png);
  // Other formats (a mask-only PNG) become ARGB32, which the rest of the layer expects.
  cairo_surface_t* argb =
      newImage(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  if (argb) {
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(png);
  return Picture(argb);
}

namespace {

// Resampled copies kept on a picture's surface, newest first.
struct ScaledCopies {
  // The source part and target size that identify a copy, together with its pixels.
  struct Copy {
    double sx, sy, sw, sh;
    int width, height;
    Picture picture;
  };
  static constexpr std::size_t kKept = 6;
  std::vector<Copy> copies;
};

// Cairo tells user data apart by the address of the key; its content does not matter.
const cairo_user_data_key_t kScaledCopiesKey{};
constexpr int kLargeCopy = 1 << 20;  // pixels

}  // namespace

void Picture::dropScaled() const {
  // Setting null under the key makes Cairo run the destroy function registered in scaled, which
  // deletes the ScaledCopies.
  if (!empty()) cairo_surface_set_user_data(native(), &kScaledCopiesKey, nullptr, nullptr);
}

std::size_t Picture::keptCopies() const {
  const auto* kept =
      empty()
          ? nullptr
          : static_cast<ScaledCopies*>(cairo_surface_get_user_data(native(), &kScaledCopiesKey));
  return kept ? kept->copies.size() : 0;
}

Picture Picture::scaled(double sx, double sy, double sw, double sh, int width, int height) const {
  if (empty() || width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || width > kMaxSide ||
      height > kMaxSide)
    return {};
  auto* kept = static_cast<ScaledCopies*>(cairo_surface_get_user_data(native(), &kScaledCopiesKey));
  if (!kept) {
    kept = new ScaledCopies;
    if (cairo_surface_set_user_data(native(), &kScaledCopiesKey, kept, [](void* p) {
          delete static_cast<ScaledCopies*>(p);
        }) != CAIRO_STATUS_SUCCESS) {
      // Cairo did not take ownership, so the destroy function will not run for it.
      delete kept;
      return {};
    }
  }
  auto& copies = kept->copies;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const auto& c = copies[i];
    // The comparison is exact: a source part that shifts by a fraction of a pixel counts as a new
    // copy.
    if (c.width == width && c.height == height && c.sx == sx && c.sy == sy && c.sw == sw &&
        c.sh == sh) {
      // Moves the hit to the front and the newer entries back by one: [a, b, c, d] with i = 2
      // becomes [c, a, b, d].
      std::rotate(copies.begin(), copies.begin() + static_cast<std::ptrdiff_t>(i),
                  copies.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return copies.front().picture;
    }
  }
  cairo_surface_t* out =
      newImage(width, height, cairo_image_surface_get_format(native()) == CAIRO_FORMAT_RGB24);
  if (!out) return {};
  // A part on whole pixels (a sprite) is sampled on its own; a part with fractional edges
  // (the showing part of a backdrop) blends with the pixels beside it, as the whole would.
  const bool whole =
      sx == 0 && sy == 0 && sw == double(this->width()) && sh == double(this->height());
  const bool onPixels =
      sx == std::floor(sx) && sy == std::floor(sy) && sw == std::floor(sw) && sh == std::floor(sh);
  cairo_surface_t* from = !whole && onPixels
                              ? cairo_surface_create_for_rectangle(native(), sx, sy, sw, sh)
                              : cairo_surface_reference(native());
  const double offsetX = !whole && onPixels ? 0 : -sx, offsetY = !whole && onPixels ? 0 : -sy;
  cairo_t* cr = cairo_create(out);
  // Drawing is done in source pixels and scaled to fill the output: 100 source pixels onto 50 give
  // a factor of 0.5.
  cairo_scale(cr, width / sw, height / sh);
  cairo_set_source_surface(cr, from, offsetX, offsetY);
  // The context's source pattern holds its own reference, so this one can go before the fill.
  cairo_surface_destroy(from);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Without padding, filtering at the border would mix in transparent pixels and fade the edges.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  cairo_destroy(cr);
  // At most one large copy is kept (a backdrop at the window's size), so resizing the
  // window does not pile them up.
  auto large = [](const ScaledCopies::Copy& c) { return c.width * c.height > kLargeCopy; };
  for (auto it = copies.begin(); it != copies.end();) {
    // A new copy of 1920 × 1080 = 2073600 pixels is above the limit of 1048576 and evicts an older
    // large one. Otherwise the oldest entry goes once kKept are held; if a large one was just
    // erased, size() is already below kKept and the oldest stays.
    const bool drop = (large(*it) && width * height > kLargeCopy) ||
                      (copies.size() == ScaledCopies::kKept && it + 1 == copies.end());
    if (drop) {
      it = copies.erase(it);
    } else {
      ++it;
    }
  }
  const Picture made(out);
  copies.insert(copies.begin(), {sx, sy, sw, sh, width, height, made});
  return made;
}

int Picture::width() const {
  return native() ? cairo_image_surface_get_width(native()) : 0;
}
int Picture::height() const {
  return native() ? cairo_image_surface_get_height(native()) : 0;
}

Color Picture::pixelAt(int x, int y) const {
  if (empty() || x < 0 || y < 0 || x >= width() || y >= height()) return Color::transparent();
  cairo_surface_flush(native());
  const unsigned char* row =
      cairo_image_surface_get_data(native()) + y * cairo_image_surface_get_stride(native());
  std::uint32_t word;
  std::memcpy(&word, row + 4 * x, 4);
  const bool opaque = cairo_image_surface_get_format(native()) == CAIRO_FORMAT_RGB24;
  // The top byte of an RGB24 word is undefined, so it must not be read as alpha.
  const unsigned alpha = opaque ? 255 : word >> 24;
  if (alpha == 0) return Color::transparent();
  // Undoes the premultiplication, rounding to nearest: alpha 128 and a stored 64 give (64 * 255 +
  // 64) / 128 = 128. Alpha 0 has returned above, so there is no division by zero.
  auto channel = [alpha](unsigned v) { return static_cast<int>((v * 255 + alpha / 2) / alpha); };
  return Color::rgb(channel((word >> 16) & 255), channel((word >> 8) & 255), channel(word & 255),
                    alpha / 255.0);
}

}  // namespace pellora::gfx
