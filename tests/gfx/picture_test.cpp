// Decoding WebP and PNG (and SVG as a picture: none) into pictures, and the cache that serves them
// from the store.
#include "gfx/picture.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <string>

#include "gfx/picture_cache.h"
#include "pixel_checks.h"

namespace pellora {
AssetTable gfxFixtureAssetTable();  // fixtures/quad.webp, mark.svg, broken.webp
}

namespace {

using namespace pellora::gfx;
using pellora::gfx::testing::near;

// Straight RGBA rows of a 3 × 1 picture: opaque orange, half-transparent blue, clear.
const std::uint8_t kRgba[] = {255, 128, 0, 255, 0, 0, 255, 128, 0, 0, 0, 0};

// Encodes kRgba without loss, so the tests can expect its visible colours back. The stride is 12
// bytes, 3 pixels of 4. The encoder allocates the output, which has to be copied into the string
// before WebPFree releases it.
std::string losslessWebp() {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(kRgba, 3, 1, 12, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

// Cairo hands over the PNG in pieces, possibly over many calls, so each piece is appended to the
// string that closure points to.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string pngOf(Canvas& canvas) {
  std::string bytes;
  cairo_surface_write_to_png_stream(canvas.surface(), appendTo, &bytes);
  return bytes;
}

TEST(Picture, DecodesWebpKeepingColoursAndAlpha) {
  const Picture p = Picture::decode(losslessWebp());
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.width(), 3);
  EXPECT_EQ(p.height(), 1);
  EXPECT_TRUE(near(p.pixelAt(0, 0), Color::rgb(255, 128, 0)));
  EXPECT_TRUE(near(p.pixelAt(1, 0), Color::rgb(0, 0, 255, 128 / 255.0)));
  EXPECT_TRUE(near(p.pixelAt(2, 0), Color::transparent()));
  EXPECT_TRUE(near(p.pixelAt(3, 0), Color::transparent()));  // outside
}

TEST(Picture, OpaqueWebpIsKeptWithoutAlpha) {
  const std::uint8_t rgba[] = {10, 20, 30, 255, 200, 100, 50, 255};
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(rgba, 2, 1, 8, &out);
  const Picture p = Picture::decode(std::string(reinterpret_cast<const char*>(out), size));
  // The string given to decode is already gone and the encoder's buffer goes here, so the checks
  // below rely on the picture owning its pixels.
  WebPFree(out);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(cairo_image_surface_get_format(p.native()), CAIRO_FORMAT_RGB24);  // drawn by copying
  EXPECT_TRUE(near(p.pixelAt(0, 0), Color::rgb(10, 20, 30)));
  EXPECT_TRUE(near(p.pixelAt(1, 0), Color::rgb(200, 100, 50)));
  EXPECT_EQ(cairo_image_surface_get_format(Picture::decode(losslessWebp()).native()),
            CAIRO_FORMAT_ARGB32);
}

TEST(Picture, DecodesPng) {
  Canvas source = Canvas::image(4, 2);
  source.fillRect({0, 0, 2, 2}, Color::rgb(10, 200, 30));
  source.fillRect({2, 0, 2, 2}, Color::rgb(200, 10, 30, 0.5));
  const Picture p = Picture::decode(pngOf(source));
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.width(), 4);
  EXPECT_TRUE(near(p.pixelAt(1, 1), Color::rgb(10, 200, 30)));
  EXPECT_TRUE(near(p.pixelAt(3, 1), Color::rgb(200, 10, 30, 0.5)));
}

TEST(Picture, BadBytesGiveAnEmptyPicture) {
  const std::string webp = losslessWebp();
  Canvas source = Canvas::image(4, 4);
  const std::string png = pngOf(source);
  // The bare RIFF header claims 0x7fffffff bytes, written low byte first, but the whole text is
  // only 16 bytes long, so a decoder must not trust the stated size.
  const std::string cases[] = {
      "",
      "hello",
      webp.substr(0, webp.size() / 2),  // cut short
      png.substr(0, 20),
      "RIFF\xff\xff\xff\x7fWEBPVP8X",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"",  // unfinished
      "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",        // no size at all
  };
  for (const std::string& bytes : cases) {
    const Picture p = Picture::decode(bytes);
    EXPECT_TRUE(p.empty()) << bytes.size();
    EXPECT_EQ(p.width(), 0);
    EXPECT_TRUE(near(p.pixelAt(0, 0), Color::transparent()));
  }
  // The decoders for one format refuse the other's bytes, so it is decode() that has to tell the
  // formats apart.
  EXPECT_TRUE(Picture::decodeWebp(png).empty());
  EXPECT_TRUE(Picture::decodePng(webp).empty());
}

TEST(Picture, CopiesShareTheirPixels) {
  const Picture a = Picture::decode(losslessWebp());
  const Picture b = a;
  // Comparing surface pointers shows that the pixels are shared; equal colours would also hold for
  // a deep copy.
  EXPECT_EQ(a.native(), b.native());
  Picture c = b;
  const Picture moved = std::move(c);
  EXPECT_EQ(moved.native(), a.native());
}

TEST(Picture, ScaledCopiesAreKeptPerSize) {
  const Picture p = Picture::decode(losslessWebp());
  // The first four numbers select a part of the source, the last two give the size of the result.
  // Here 3 × 1 becomes 30 × 10, so a source pixel covers about ten columns and column 2 lies well
  // inside the orange one.
  const Picture wide = p.scaled(0, 0, 3, 1, 30, 10);
  EXPECT_EQ(wide.width(), 30);
  EXPECT_EQ(wide.height(), 10);
  EXPECT_TRUE(near(wide.pixelAt(2, 5), Color::rgb(255, 128, 0)));
  EXPECT_EQ(p.scaled(0, 0, 3, 1, 30, 10).native(), wide.native());  // the kept copy
  EXPECT_NE(p.scaled(0, 0, 3, 1, 60, 20).native(), wide.native());
  const Picture left = p.scaled(0, 0, 1, 1, 8, 8);  // only the orange pixel
  EXPECT_TRUE(near(left.pixelAt(7, 7), Color::rgb(255, 128, 0)));
  EXPECT_TRUE(Picture{}.scaled(0, 0, 1, 1, 8, 8).empty());
  EXPECT_TRUE(p.scaled(0, 0, 3, 1, 0, 8).empty());
}

TEST(Picture, DroppedCopiesAreFreedAndMadeAgainWhenAsked) {
  const Picture p = Picture::decode(losslessWebp());
  const Picture wide = p.scaled(0, 0, 3, 1, 30, 10);
  const Picture tall = p.scaled(0, 0, 3, 1, 6, 40);
  EXPECT_EQ(p.keptCopies(), 2u);
  p.dropScaled();
  EXPECT_EQ(p.keptCopies(), 0u);
  // What was handed out stays as it was; asking again resamples.
  EXPECT_TRUE(near(wide.pixelAt(2, 5), Color::rgb(255, 128, 0)));
  const Picture again = p.scaled(0, 0, 3, 1, 30, 10);
  // wide still holds the dropped surface, so its address cannot be reused and a different pointer
  // proves that a new copy was made.
  EXPECT_NE(again.native(), wide.native());
  EXPECT_EQ(p.keptCopies(), 1u);
  Picture{}.dropScaled();  // an empty picture has none
  EXPECT_EQ(Picture{}.keptCopies(), 0u);
}

// GoogleTest builds a new fixture for each test, so the cache starts empty and the sizes checked
// below count only that test's own lookups.
class FixturePictures : public ::testing::Test {
 protected:
  PictureCache cache{pellora::AssetStore(pellora::gfxFixtureAssetTable())};
};

TEST_F(FixturePictures, DecodesOnceAndAcceptsRelativeSpellings) {
  const Picture& first = cache.get("/art/quad.webp");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.width(), 2);
  EXPECT_TRUE(near(first.pixelAt(1, 0), Color::rgb(0, 255, 0)));
  // get() returns a reference to the kept entry, so equal addresses show that the three spellings
  // lead to one entry and one decoding.
  EXPECT_EQ(&cache.get("./art/quad.webp"), &first);
  // Opaque, so drawn under an alpha it still blends with what lies beneath.
  Canvas c = Canvas::image(40, 40);
  c.clear(Color::black());
  c.setGlobalAlpha(0.5);
  c.drawPicture(first, {0, 0, 40, 40});
  // Red over black at half alpha gives 255 × 0.5 = 127.5, about 128. Copying the opaque picture
  // without blending would leave 255.
  EXPECT_TRUE(near(c.pixelAt(5, 5), Color::rgb(128, 0, 0)));
  EXPECT_TRUE(near(c.pixelAt(35, 35), Color::rgb(128, 128, 128)));
  EXPECT_EQ(&cache.get("art/quad.webp"), &first);
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(FixturePictures, MissingOrBrokenFilesAreEmptyAndRemembered) {
  EXPECT_TRUE(cache.get("/art/none.webp").empty());
  EXPECT_TRUE(cache.get("/art/broken.webp").empty());
  EXPECT_TRUE(cache.get("/ART/QUAD.WEBP").empty());
  // Failures take an entry too, one for each path, and the upper-case path counts as a different
  // one. Asking again for a failed path adds nothing.
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_TRUE(cache.get("/art/none.webp").empty());
  EXPECT_EQ(cache.size(), 3u);
}

// The game's drawings are rendered when it is built; one left in the store stays undrawn.
TEST_F(FixturePictures, ADrawingIsNotRenderedWhileTheGameRuns) {
  EXPECT_TRUE(cache.get("/mark.svg").empty());
  EXPECT_EQ(cache.size(), 1u);
}

}  // namespace
