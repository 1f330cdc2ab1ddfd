// Painting single boxes: each case paints one feature and checks pixels that must hold.
#include "ui/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ui/layout.h"
#include "ui_fixture.h"

namespace pellora::ui {
namespace {

using testing::near;
using testing::pixel;
using testing::Rgb;

// Lays `e` out at 100 × 60 (its own size when set) at (20, 20) of a clear 140 × 100 canvas
// and paints it.
gfx::Canvas paint(Element e, double ratio = 1) {
  Element root = stack(std::move(e)).align(Align::Start).padding(20);
  layoutTree(root, {140, 100}, &testing::kit().shaper());
  gfx::Canvas canvas = gfx::Canvas::image(int(140 * ratio), int(100 * ratio));
  canvas.scale(ratio, ratio);
  paintTree(canvas, root, testing::kit(), PaintOptions{ratio, true});
  return canvas;
}

Element box() {
  return Element().size(100, 60);
}

TEST(Paint, RoundedBackgroundLeavesItsCornersClear) {
  gfx::Canvas c = paint(box().background("#ff0000"_rgb).radius(20));
  EXPECT_TRUE(near(pixel(c, 70, 50), 255, 0, 0, 0));
  EXPECT_EQ(pixel(c, 70, 50).a, 1);
  EXPECT_EQ(pixel(c, 21, 21).a, 0);  // inside the box, outside the round corner
  EXPECT_EQ(pixel(c, 40, 21).a, 1);  // past the corner's reach
  EXPECT_EQ(pixel(c, 10, 10).a, 0);  // outside the box
}

TEST(Paint, GradientsRunAlongTheirAngle) {
  struct Case {
    double angle;
    Point first, last;  // where the first and the last colour show
  };
  for (const Case g : {Case{180, {70, 21}, {70, 79}}, Case{0, {70, 79}, {70, 21}},
                       Case{90, {21, 50}, {119, 50}}, Case{270, {119, 50}, {21, 50}}}) {
    gfx::Canvas c =
        paint(box().background(Fill::linear(g.angle, {{0, "#0000ff"_rgb}, {1, "#00ff00"_rgb}})));
    const Rgb a = pixel(c, int(g.first.x), int(g.first.y));
    const Rgb b = pixel(c, int(g.last.x), int(g.last.y));
    EXPECT_GT(a.b, 230) << g.angle;
    EXPECT_GT(b.g, 230) << g.angle;
  }
  // Several stops: the middle one shows at its place.
  gfx::Canvas c = paint(box().background(
      Fill::linear(180, {{0, "#000000"_rgb}, {0.5, "#ffffff"_rgb}, {1, "#000000"_rgb}})));
  EXPECT_GT(pixel(c, 70, 50).r, 245);
  EXPECT_LT(pixel(c, 70, 20).r, 8);
}

TEST(Paint, RadialGradientCentresWhereItIsTold) {
  gfx::Canvas c = paint(Element().size(60, 60).background(
      Fill::radial({0.35, 0.28}, {{0, "#ffffff"_rgb}, {1, "#000000"_rgb}})));
  const Rgb centre = pixel(c, 20 + 21, 20 + 17);
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(pixel(c, 79, 79).r, 20);  // the farthest corner
  EXPECT_GT(pixel(c, 21, 21).r, pixel(c, 78, 21).r);
}

TEST(Paint, BorderLiesInsideTheBox) {
  gfx::Canvas c = paint(box().background("#000000"_rgb).border(3, "#ffffff"_rgb));
  EXPECT_TRUE(near(pixel(c, 21, 50), 255, 255, 255, 0));  // in the border
  EXPECT_TRUE(near(pixel(c, 22, 50), 255, 255, 255, 0));
  EXPECT_TRUE(near(pixel(c, 23, 50), 0, 0, 0, 0));  // just inside it
  EXPECT_EQ(pixel(c, 19, 50).a, 0);
}

TEST(Paint, OuterShadowsShowOnlyOutsideTheBox) {
  // A drop shadow of no blur 10 px down, under a box without background.
  gfx::Canvas c = paint(box().shadow(Shadow::drop(0, 10, 0, "#ff0000"_rgb)));
  EXPECT_EQ(pixel(c, 70, 85).a, 1);  // below the box
  EXPECT_TRUE(near(pixel(c, 70, 85), 255, 0, 0, 0));
  EXPECT_EQ(pixel(c, 70, 70).a, 0);  // inside the box: clipped away, as CSS does
  EXPECT_EQ(pixel(c, 70, 91).a, 0);  // past its 10 px
}

TEST(Paint, RingsAndGlowsSurroundTheBox) {
  gfx::Canvas ring = paint(box().radius(8).shadow(Shadow::ring(3, "#00ff00"_rgb)));
  EXPECT_TRUE(near(pixel(ring, 70, 18), 0, 255, 0, 0));  // 2 px above
  EXPECT_EQ(pixel(ring, 70, 16).a, 0);                   // 4 px above
  gfx::Canvas glow = paint(box().shadow(Shadow::glow(12, "#ffffff"_rgb)));
  const Rgb left = pixel(glow, 15, 50), right = pixel(glow, 124, 50);
  EXPECT_GT(left.a, 0.1);
  EXPECT_NEAR(left.a, right.a, 0.02);                       // even on both sides
  EXPECT_GT(pixel(glow, 18, 50).a, pixel(glow, 12, 50).a);  // fading outwards
}

TEST(Paint, InsetHighlightRunsAlongTheTopInside) {
  gfx::Canvas c =
      paint(box().background("#000000"_rgb).shadow(Shadow::inner(0, 2, 0, "#ffffff"_rgb)));
  EXPECT_TRUE(near(pixel(c, 70, 20), 255, 255, 255, 0));
  EXPECT_TRUE(near(pixel(c, 70, 21), 255, 255, 255, 0));
  EXPECT_TRUE(near(pixel(c, 70, 23), 0, 0, 0, 0));
  EXPECT_TRUE(near(pixel(c, 70, 79), 0, 0, 0, 0));  // nothing at the bottom
}

TEST(Paint, BlurredInsetShadeDarkensTheTopEdgeMost) {
  gfx::Canvas c =
      paint(box().background("#ffffff"_rgb).shadow(Shadow::inner(0, 2, 4, "#000000"_rgb)));
  EXPECT_LT(pixel(c, 70, 20).r, pixel(c, 70, 24).r);
  EXPECT_GT(pixel(c, 70, 30).r, 250);
}

TEST(Paint, OpacityFadesTheElementAsAWhole) {
  // A blue child covering a red parent: at half opacity only blue shows, half clear.
  gfx::Canvas c = paint(stack(Element().size(100, 60).background("#0000ff"_rgb))
                            .size(100, 60)
                            .background("#ff0000"_rgb)
                            .opacity(0.5));
  const Rgb p = pixel(c, 70, 50);
  EXPECT_NEAR(p.a, 0.5, 0.01);
  EXPECT_TRUE(near(p, 0, 0, 255, 2));
}

TEST(Paint, FiltersGreyAndDim) {
  gfx::Canvas grey = paint(box().background("#ff0000"_rgb).filter({1, 1, 1}));
  const Rgb g = pixel(grey, 70, 50);
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  EXPECT_NEAR(g.r, 0.2126 * 255, 2);
  // Done state: half saturation and 90 % brightness. Greys only dim.
  gfx::Canvas dimmed = paint(box().background("#c8c8c8"_rgb).filter({0.5, 0.9, 0}));
  EXPECT_TRUE(near(pixel(dimmed, 70, 50), 180, 180, 180, 1));
  gfx::Canvas done = paint(box().background("#ff0000"_rgb).filter({0.5, 0.9, 0}));
  const Rgb d = pixel(done, 70, 50);
  EXPECT_GT(d.r, d.g + 50);  // still red, less so
  EXPECT_GT(d.g, 20);
  EXPECT_EQ(d.g, d.b);
}

TEST(Paint, StarClipKeepsOnlyTheStar) {
  gfx::Canvas c = paint(Element().size(60, 60).background("#ffc21a"_rgb).clip(Clip::star()));
  EXPECT_EQ(pixel(c, 50, 50).a, 1);  // the middle
  EXPECT_EQ(pixel(c, 50, 30).a, 1);  // towards the top point
  EXPECT_EQ(pixel(c, 23, 23).a, 0);  // the box's corner
  EXPECT_EQ(pixel(c, 50, 78).a, 0);  // between the lower points
}

TEST(Paint, PicturesStretchOrFit) {
  gfx::Canvas source = gfx::Canvas::image(2, 1);
  source.clear("#00ff00"_rgb);
  const gfx::Picture pic = source.toPicture();
  gfx::Canvas stretched = paint(box().picture(pic));
  EXPECT_TRUE(near(pixel(stretched, 21, 21), 0, 255, 0, 0));
  EXPECT_TRUE(near(pixel(stretched, 118, 78), 0, 255, 0, 0));
  gfx::Canvas fitted = paint(box().picture(pic, PictureFit::Contain));  // 100 × 50, centred
  EXPECT_EQ(pixel(fitted, 70, 22).a, 0);
  EXPECT_TRUE(near(pixel(fitted, 70, 50), 0, 255, 0, 0));
}

TEST(Paint, TextShowsInItsColourWithinItsBox) {
  gfx::Canvas c = paint(text("Hard").bold().fontSize(28).color("#ff4d8d"_rgb));
  int inked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 140; ++x)
      if (pixel(c, x, y).a > 0.9) {
        ++inked;
        EXPECT_TRUE(near(pixel(c, x, y), 0xff, 0x4d, 0x8d, 2)) << x << "," << y;
        EXPECT_GE(x, 20);
        EXPECT_GE(y, 20);
      }
  EXPECT_GT(inked, 100);
}

TEST(Paint, TextShadowFallsBelowTheText) {
  gfx::Canvas c = paint(text("I").bold().fontSize(40).textShadow(0, 3, "#ff0000"_rgb));
  // Somewhere under the letter's foot a red shadow shows below the letter, in the window's
  // text colour #f4f7ff.
  int shadowRows = 0;
  for (int y = 21; y < 100; ++y)
    for (int x = 20; x < 60; ++x)
      if (near(pixel(c, x, y), 255, 0, 0, 10) && pixel(c, x, y).a > 0.9 &&
          near(pixel(c, x, y - 3), 0xf4, 0xf7, 0xff, 4)) {
        ++shadowRows;
        break;
      }
  EXPECT_GE(shadowRows, 2);
}

TEST(Paint, LargeBlursAreMadeOnceAndKept) {
  ShadowCache& cache = testing::kit().shadows();
  const Element e = box().shadow(Shadow::drop(0, 20, 50, "#00000080"_rgb));
  const std::size_t before = cache.made();
  paint(e);
  paint(e);
  paint(e, 2);
  EXPECT_EQ(cache.made(), before + 2);  // one mask per ratio
}

// A scene where the element named "moving" is scaled (as during a card's entrance).
class Scaled : public Scene {
 public:
  explicit Scaled(double scale) : scale_(scale) {}
  Pose pose(const Element& e) const override {
    return e.name() == "moving" ? Pose{1, scale_} : Pose{};
  }

 private:
  double scale_;
};

// The card look and a label, at an offset within a pixel; with `direct`, a custom painter
// that draws nothing keeps it from being kept as a raster.
gfx::Canvas paintButton(double offset, double scale, bool direct, double ratio = 1) {
  Element button = stack(text("Keep playing").bold().fontSize(22).textShadow(0, 2, "#00000040"_rgb))
                       .size(200, 62)
                       .radius(16)
                       .background(Fill::vertical("#4c3bd9"_rgb, "#2a1d8f"_rgb))
                       .border(3, "#ffffff4d"_rgb)
                       .shadow(Shadow::drop(0, 6, 12, "#00000080"_rgb))
                       .name("moving")
                       .offset(offset, offset);
  if (direct) button.paint([](gfx::Canvas&, Rect) {});
  Element root = stack(std::move(button)).padding(20).align(Align::Start);
  layoutTree(root, {260, 120}, &testing::kit().shaper());
  gfx::Canvas canvas = gfx::Canvas::image(int(260 * ratio), int(120 * ratio));
  canvas.scale(ratio, ratio);
  paintTree(canvas, root, testing::kit(), Scaled(scale), PaintOptions{ratio, true});
  return canvas;
}

struct Difference {
  int largest = 0;
  double mean = 0;
};

Difference compare(gfx::Canvas& a, gfx::Canvas& b) {
  Difference d;
  long total = 0, count = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const gfx::Color p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      for (int v : {p.r - q.r, p.g - q.g, p.b - q.b, int(std::lround((p.a - q.a) * 255))}) {
        d.largest = std::max(d.largest, std::abs(v));
        total += std::abs(v);
        ++count;
      }
    }
  d.mean = double(total) / double(count);
  return d;
}

TEST(Raster, PaintsWhatDirectPaintingWould) {
  struct Case {
    double offset, scale, ratio;
    int largest;  // at a quarter-pixel offset the raster is made for it, so only rounding
  };
  // Scaled (a card entering), the raster is drawn filtered: a few sharp edges differ, the
  // whole does not.
  const Case cases[] = {{0, 1, 1, 2},    {0.25, 1, 1, 2},   {0.5, 1, 1, 2},
                        {0.75, 1, 2, 2}, {0, 0.85, 1, 255}, {0.5, 0.7, 2, 255}};
  for (const Case& c : cases) {
    gfx::Canvas kept = paintButton(c.offset, c.scale, false, c.ratio);
    gfx::Canvas direct = paintButton(c.offset, c.scale, true, c.ratio);
    const Difference d = compare(kept, direct);
    EXPECT_LE(d.largest, c.largest) << c.offset << " " << c.scale << " " << c.ratio;
    EXPECT_LT(d.mean, 1.0) << c.offset << " " << c.scale << " " << c.ratio;
  }
}

TEST(Raster, AStillElementIsRasterisedOnce) {
  RasterCache& cache = testing::kit().rasters();
  paintButton(0.5, 1, false);
  const std::size_t made = cache.made();
  gfx::Canvas again = paintButton(0.5, 1, false);
  EXPECT_EQ(cache.made(), made);
  paintButton(0.5, 0.9, false);  // drawn scaled: one raster at the window's scale, then kept
  const std::size_t scaled = cache.made();
  paintButton(0.5, 0.8, false);
  EXPECT_EQ(cache.made(), scaled);
}

}  // namespace
}  // namespace pellora::ui
