// The game's pictures as the program finds them: every path it looks up holds a picture of the
// right format and pixel size, and each picture can play its part: see-through skies behind the
// tubes, cut-out props and balls, animal balls in their palette colour, one set of tokens shared
// by Water, Potions and "/art/t*.webp", buttons that cover their face when stretched.
//
// Every check runs twice: on the files the build wrote and on the store compiled into the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_store.h"
#include "config/game_config.h"
#include "picture_probe.h"

namespace pellora {
namespace {

using art_test::decodeWebP;
using art_test::PictureFormat;
using art_test::Pixels;
using art_test::PixelSize;
using art_test::Rgba;

// --- what the game looks up --------------------------------------------------------------------

struct PropSize {
  std::string_view name;
  int width;
  int height;
};

// The map props and their pixel sizes; the map keeps each picture's aspect ratio.
constexpr PropSize kProps[] = {
    {"bush1", 120, 60},           {"bushAlt2", 45, 55},          {"bushOrange1", 124, 59},
    {"cactus1", 96, 139},         {"cactus2", 71, 135},          {"cactus3", 68, 133},
    {"castleSmall", 108, 85},     {"castleSmallAlt", 108, 85},   {"castleWall", 60, 60},
    {"fenceIron", 120, 121},      {"house1", 204, 220},          {"house2", 220, 170},
    {"houseAlt1", 165, 220},      {"houseAlt2", 220, 198},       {"houseSmall1", 76, 50},
    {"houseSmall2", 76, 70},      {"houseSmallAlt1", 76, 50},    {"moonFull", 84, 84},
    {"pyramid", 204, 200},        {"pyramidMayan", 204, 148},    {"tower", 66, 220},
    {"towerAlt", 66, 220},        {"towerSmall", 38, 90},        {"tree", 94, 204},
    {"treeFrozen", 89, 220},      {"treeLongOrange", 72, 220},   {"treeLongSnow", 75, 220},
    {"treeOrange", 86, 220},      {"treePalm", 185, 220},        {"treePine", 92, 220},
    {"treePineFrozen", 91, 220},  {"treePineOrange", 92, 220},   {"treePineSnow", 94, 220},
    {"treeSmall_green1", 20, 43}, {"treeSmall_orange2", 23, 61}, {"treeSnow", 96, 220},
};

constexpr int kTokens = 4;  // red, blue, green, yellow
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct Expected {
  std::string path;
  PictureFormat format;
  PixelSize size;
};

std::string mapPath(std::string_view prop) {
  return "/art/map/" + std::string(prop) + ".webp";
}

std::string unitPath(std::string_view folder, int k) {
  return "/art/" + std::string(folder) + "t" + std::to_string(k) + ".webp";
}

std::vector<Expected> expectedPictures() {
  std::vector<Expected> out;
  auto webp = [&](std::string path, int w, int h) {
    out.push_back({std::move(path), PictureFormat::WebP, {w, h}});
  };
  for (const Look& look : gameConfig().variants) {
    webp("/art/" + std::string(look.id) + "/scene.webp", 720, 720);
  }
  for (int k = 0; k < 6; ++k)
    webp(unitPath("balls/", k), 128, 128);
  for (int k = 0; k < kTokens; ++k) {
    for (std::string_view folder : {"sort/", "potion/", ""})
      webp(unitPath(folder, k), 128, 128);
  }
  webp("/art/fx0.webp", 96, 96);
  webp("/art/fx1.webp", 96, 96);
  webp("/art/ui-round.webp", 64, 64);
  for (std::string_view colour : {"yellow", "green", "blue"}) {
    webp("/art/btn-" + std::string(colour) + ".webp", 192, 64);
  }
  for (const PropSize& prop : kProps)
    webp(mapPath(prop.name), prop.width, prop.height);
  for (int size : kIconSizes) {
    out.push_back(
        {"/icons/pellora-" + std::to_string(size) + ".png", PictureFormat::Png, {size, size}});
  }
  return out;
}

// --- where pictures are read from --------------------------------------------------------------

struct Source {
  std::string name;
  std::function<std::optional<std::string>(const std::string&)> read;
};

void PrintTo(const Source& source, std::ostream* out) {
  *out << source.name;
}

std::vector<Source> sources() {
  return {
      {"files",
       [](const std::string& path) { return art_test::readFile(PELLORA_ASSET_ROOT + path); }},
      {"store", [](const std::string& path) { return embeddedAssets().read(path); }},
  };
}

class ArtPictures : public testing::TestWithParam<Source> {
 protected:
  std::string bytes(const std::string& path) {
    auto body = GetParam().read(path);
    EXPECT_TRUE(body.has_value()) << path << " is missing";
    return body.value_or("");
  }

  Pixels pixels(const std::string& path) {
    auto decoded = decodeWebP(bytes(path));
    EXPECT_TRUE(decoded.has_value()) << path << " does not decode as WebP";
    return decoded.value_or(Pixels{});
  }
};

// --- pixel measures ----------------------------------------------------------------------------

Rgba parseHex(std::string_view hex) {
  auto channel = [&](size_t at) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5), 255};
}

double distance(Rgba a, Rgba b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// The palette colour that most opaque pixels are close to (features like eyes, which are close
// to none of them, do not count); -1 when none is.
int dominantPaletteColour(const Pixels& picture, std::span<const Hex> palette) {
  std::vector<int> votes(palette.size(), 0);
  for (const Rgba& px : picture.rgba) {
    if (px.a < 255) continue;
    int best = -1;
    double bestDistance = 90;
    for (size_t i = 0; i < palette.size(); ++i) {
      const double d = distance(px, parseHex(palette[i]));
      if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    if (best >= 0) ++votes[static_cast<size_t>(best)];
  }
  const auto top = std::max_element(votes.begin(), votes.end());
  return *top == 0 ? -1 : static_cast<int>(top - votes.begin());
}

// Hue in degrees of the mean colour of the opaque pixels.
double meanHue(const Pixels& picture) {
  double r = 0, g = 0, b = 0;
  int count = 0;
  for (const Rgba& px : picture.rgba) {
    if (px.a < 255) continue;
    r += px.r, g += px.g, b += px.b, ++count;
  }
  if (count == 0) return -1;
  r /= count, g /= count, b /= count;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 1e-6) return 0;
  double hue = hi == r   ? (g - b) / (hi - lo)
               : hi == g ? 2 + (b - r) / (hi - lo)
                         : 4 + (r - g) / (hi - lo);
  hue *= 60;
  return hue < 0 ? hue + 360 : hue;
}

// Share of the pixels in rows [from, to) (fractions of the height) that pass `test`.
double shareOfRows(const Pixels& picture, double from, double to,
                   const std::function<bool(Rgba)>& test) {
  int hits = 0, all = 0;
  for (int y = static_cast<int>(from * picture.height); y < static_cast<int>(to * picture.height);
       ++y) {
    for (int x = 0; x < picture.width; ++x, ++all)
      hits += test(picture.at(x, y)) ? 1 : 0;
  }
  return all == 0 ? 0 : static_cast<double>(hits) / all;
}

// --- the checks --------------------------------------------------------------------------------

TEST_P(ArtPictures, EveryPathHoldsItsFormatAtItsExactPixelSize) {
  for (const Expected& want : expectedPictures()) {
    SCOPED_TRACE(want.path);
    const std::string body = bytes(want.path);
    EXPECT_EQ(art_test::sniffFormat(body), want.format);
    EXPECT_EQ(art_test::pictureSize(body), std::optional<PixelSize>(want.size));
  }
}

TEST_P(ArtPictures, WaterAndPotionTokensAreTheBytesOfTheSharedTokens) {
  for (int k = 0; k < kTokens; ++k) {
    const std::string water = bytes(unitPath("sort/", k));
    EXPECT_FALSE(water.empty());
    EXPECT_EQ(bytes(unitPath("potion/", k)), water) << "token " << k;
    EXPECT_EQ(bytes(unitPath("", k)), water) << "token " << k;
  }
  EXPECT_NE(bytes(unitPath("sort/", 0)), bytes(unitPath("sort/", 1)));
}

TEST_P(ArtPictures, EachAnimalBallIsMostlyItsPaletteColour) {
  const Look* balls = findLook("balls");
  ASSERT_NE(balls, nullptr);
  for (size_t k = 0; k < balls->colors.size(); ++k) {
    EXPECT_EQ(dominantPaletteColour(pixels(unitPath("balls/", static_cast<int>(k))), balls->colors),
              static_cast<int>(k))
        << "ball " << k << " should read as " << balls->colors[k];
  }
}

TEST_P(ArtPictures, TokensAreRedBlueGreenYellowInThatOrder) {
  struct HueRange {
    double from, to;  // degrees, `from` may exceed `to` to wrap round red
  };
  const HueRange hues[kTokens] = {{340, 15}, {205, 250}, {100, 160}, {35, 60}};
  for (int k = 0; k < kTokens; ++k) {
    const double hue = meanHue(pixels(unitPath("sort/", k)));
    const HueRange& want = hues[k];
    const bool inside = want.from < want.to ? hue >= want.from && hue <= want.to
                                            : hue >= want.from || hue <= want.to;
    EXPECT_TRUE(inside) << "token " << k << " has hue " << hue;
  }
}

TEST_P(ArtPictures, BackdropsShowTheGradientThroughTheSkyAndFadeAtTheFoot) {
  for (const Look& look : gameConfig().variants) {
    const Pixels scene = pixels("/art/" + std::string(look.id) + "/scene.webp");
    SCOPED_TRACE(look.id);
    ASSERT_EQ(scene.width, 720);
    // Stars and clouds may sit in the sky, but most of it must let the gradient through.
    EXPECT_GT(shareOfRows(scene, 0, 0.4, [](Rgba p) { return p.a == 0; }), 0.8);
    // The landscape stands across the whole width lower down.
    EXPECT_GT(shareOfRows(scene, 0.86, 0.9, [](Rgba p) { return p.a > 0; }), 0.95);
    // The last row is nearly clear, so the picture has no hard lower edge over the gradient.
    EXPECT_LT(shareOfRows(scene, 0.998, 1, [](Rgba p) { return p.a > 64; }), 0.05);
  }
}

TEST_P(ArtPictures, CutOutPicturesHaveClearCorners) {
  std::vector<std::string> paths = {"/art/fx0.webp", "/art/fx1.webp", "/art/ui-round.webp"};
  for (int k = 0; k < 6; ++k)
    paths.push_back(unitPath("balls/", k));
  for (int k = 0; k < kTokens; ++k)
    paths.push_back(unitPath("sort/", k));
  for (const PropSize& prop : kProps)
    paths.push_back(mapPath(prop.name));
  for (const std::string& path : paths) {
    const Pixels picture = pixels(path);
    ASSERT_GT(picture.width, 0) << path;
    const int right = picture.width - 1, bottom = picture.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
      EXPECT_EQ(picture.at(x, y).a, 0) << path << " at " << x << "," << y;
    }
  }
}

TEST_P(ArtPictures, ButtonSkinsCoverTheirMiddleSoStretchingShowsNoHoles) {
  for (std::string_view colour : {"yellow", "green", "blue"}) {
    const Pixels skin = pixels("/art/btn-" + std::string(colour) + ".webp");
    ASSERT_EQ(skin.height, 64) << colour;
    for (int x = skin.width / 10; x < skin.width * 9 / 10; ++x) {
      ASSERT_EQ(skin.at(x, skin.height / 2).a, 255) << colour << " at x " << x;
    }
    for (int y = 4; y < skin.height - 4; ++y) {
      ASSERT_EQ(skin.at(skin.width / 2, y).a, 255) << colour << " at y " << y;
    }
  }
  const Pixels round = pixels("/art/ui-round.webp");
  ASSERT_EQ(round.width, 64);
  EXPECT_EQ(round.at(32, 32).a, 255);
}

// The splash logo comes drawn at 340 and 680 px wide, the same picture at both sizes: white
// letters over transparency, as tall as the drawing's 540 x 150 proportions make it (rounded up).
TEST_P(ArtPictures, SplashLogoIsDrawnAtOneAndTwiceItsWidestSplashSize) {
  const Pixels one = pixels("/brenvo-logo.webp");
  const Pixels two = pixels("/brenvo-logo@2x.webp");
  ASSERT_EQ(std::pair(one.width, one.height), std::pair(340, 95));
  ASSERT_EQ(std::pair(two.width, two.height), std::pair(680, 189));
  EXPECT_EQ(one.at(0, 0).a, 0) << "transparent around the letters";
  int white = 0, same = 0, opaque = 0;
  for (int y = 0; y < one.height; ++y) {
    for (int x = 0; x < one.width; ++x) {
      const Rgba a = one.at(x, y), b = two.at(2 * x, 2 * y);
      white += a.a == 255 && a.r > 0xF0 && a.g > 0xF0 && a.b > 0xF0;
      opaque += a.a == 255;
      same += a.a == 255 && b.a == 255 && std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40;
    }
  }
  EXPECT_GT(white, 1000) << "the white letters";
  EXPECT_GT(same, opaque * 9 / 10) << "both are the same drawing";
  EXPECT_FALSE(embeddedAssets().read("/brenvo-logo.svg"))
      << "no drawing left to render at run time";
}

// Its source needs no font or picture of the machine that builds it.
TEST(ArtSources, SplashLogoIsAnSvgOfPathsAlone) {
  const std::optional<std::string> logo = art_test::readFile(PELLORA_LOGO_SOURCE);
  ASSERT_TRUE(logo);
  EXPECT_EQ(art_test::sniffFormat(*logo), PictureFormat::Svg);
  EXPECT_NE(logo->find("viewBox="), std::string::npos);
  for (std::string_view banned : {"<text", "font-family", "<image", "@font-face"}) {
    EXPECT_EQ(logo->find(banned), std::string::npos) << banned;
  }
}

INSTANTIATE_TEST_SUITE_P(FromFilesAndStore, ArtPictures, testing::ValuesIn(sources()),
                         [](const testing::TestParamInfo<Source>& info) {
                           return info.param.name;
                         });

// --- the art against the configuration ---------------------------------------------------------

TEST(ArtCoverage, EveryPropNamedByAWorldIsDrawnAndNoOther) {
  std::set<std::string_view> named, drawn;
  for (const World& world : gameConfig().worlds)
    named.insert(world.props.begin(), world.props.end());
  for (const PropSize& prop : kProps)
    drawn.insert(prop.name);
  EXPECT_EQ(named, drawn);
}

TEST(ArtCoverage, EveryLookHasABackdropAndAPicturePerUnitItDraws) {
  const AssetStore store = embeddedAssets();
  for (const Look& look : gameConfig().variants) {
    SCOPED_TRACE(look.id);
    const std::string folder = std::string(look.id) + "/";
    EXPECT_TRUE(store.contains("/art/" + folder + "scene.webp"));
    // Balls are drawn from one picture per colour; the other looks show t0 and t1 in the
    // look picker and carry all four tokens.
    const int units = look.balls ? static_cast<int>(look.colors.size()) : kTokens;
    for (int k = 0; k < units; ++k)
      EXPECT_TRUE(store.contains(unitPath(folder, k))) << k;
  }
}

TEST(ArtStore, SharedTokensAreStoredOnce) {
  const AssetStore store = embeddedAssets();
  for (int k = 0; k < kTokens; ++k) {
    const auto body = store.bodyOf(unitPath("sort/", k));
    ASSERT_TRUE(body.has_value()) << k;
    EXPECT_EQ(store.bodyOf(unitPath("potion/", k)), body) << k;
    EXPECT_EQ(store.bodyOf(unitPath("", k)), body) << k;
  }
}

TEST(ArtFiles, WindowsIconHoldsEverySizeOfTheWindowIcon) {
  const auto ico = art_test::readFile(PELLORA_ICON_ICO);
  ASSERT_TRUE(ico.has_value());
  const auto sizes = art_test::icoSizes(*ico);
  ASSERT_TRUE(sizes.has_value());
  EXPECT_EQ(*sizes, std::vector<int>(std::begin(kIconSizes), std::end(kIconSizes)));
}

}  // namespace
}  // namespace pellora
