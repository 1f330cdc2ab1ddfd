// Shapes, paints and state of the canvas, checked at pixels that must hold.
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <numbers>

#include "pixel_checks.h"
#include "support/assertion.h"

namespace {

using namespace pellora::gfx;
using pellora::gfx::testing::near;

constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kBlue = Color::rgb(0, 0, 255);
// A new image starts out in this state: many tests check untouched pixels against it without
// clearing the canvas first.
constexpr Color kClear = Color::transparent();
constexpr double kPi = std::numbers::pi;

TEST(Canvas, RoundRectFillsInsideAndLeavesCornersClear) {
  Canvas c = Canvas::image(100, 100);
  c.beginPath();
  // The box spans 10 to 90, so the top left arc is centred on (30, 30). Pixel (11, 11) has its
  // middle at 11.5, about 26 from that centre and outside the radius of 20. Pixel (88, 88) mirrors
  // it in the opposite corner.
  c.roundRect({10, 10, 80, 80}, 20);
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(50, 50), kRed));
  EXPECT_TRUE(near(c.pixelAt(50, 11), kRed));    // middle of the top edge
  EXPECT_TRUE(near(c.pixelAt(11, 11), kClear));  // cut away by the corner's arc
  EXPECT_TRUE(near(c.pixelAt(88, 88), kClear));
  EXPECT_TRUE(near(c.pixelAt(5, 50), kClear));
}

TEST(Canvas, RoundRectShrinksRadiiThatDoNotFit) {
  // Radii of 100 on a 100 × 40 box become 20: a capsule, not a bulging shape.
  Canvas c = Canvas::image(120, 60);
  c.beginPath();
  // With the radius cut to 20 the left arc is centred on (30, 30): pixel (12, 12) lies about 25
  // away and stays clear, while (11, 30) lies 18.5 away and is filled.
  c.roundRect({10, 10, 100, 40}, 100);
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(60, 30), kRed));
  EXPECT_TRUE(near(c.pixelAt(60, 11), kRed));  // the straight top edge survives
  EXPECT_TRUE(near(c.pixelAt(12, 12), kClear));
  EXPECT_TRUE(near(c.pixelAt(11, 30), kRed));    // the left end is a half circle
  EXPECT_TRUE(near(c.pixelAt(60, 55), kClear));  // nothing outside the box
}

TEST(Canvas, TubeShapeHasItsOwnRadiusPerCorner) {
  Canvas c = Canvas::image(60, 120);
  c.beginPath();
  // The first two radii belong to the top corners and the last two to the bottom. The two of 30
  // add up to exactly the width of 60, so they fit without shrinking.
  c.roundRect({0, 0, 60, 120}, CornerRadii(0, 0, 30, 30));
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(0, 0), kRed));      // square top
  EXPECT_TRUE(near(c.pixelAt(1, 118), kClear));  // round bottom
  EXPECT_TRUE(near(c.pixelAt(30, 118), kRed));
}

TEST(Canvas, LinearGradientRunsBetweenItsEnds) {
  Canvas c = Canvas::image(101, 10);
  // Pixels are sampled at their middles, hence the tolerance: pixel 0 sits at 0.5, already half a
  // percent towards blue, and pixel 50 at 50.5. Pixel 100 sits at 100.5, past the end, where the
  // last stop's colour carries on.
  c.fillRect({0, 0, 101, 10}, Gradient::linear({0, 0}, {100, 0}, {{0, kRed}, {1, kBlue}}));
  EXPECT_TRUE(near(c.pixelAt(0, 5), kRed, 4));
  EXPECT_TRUE(near(c.pixelAt(100, 5), kBlue, 4));
  EXPECT_TRUE(near(c.pixelAt(50, 5), Color::rgb(128, 0, 128), 4));
}

TEST(Canvas, GradientStopsInBetweenAreHonoured) {
  // The liquid band: stops at 0, 0.35 and 1.
  const Color mid = Color::rgb(0, 255, 0);
  Canvas c = Canvas::image(101, 4);
  c.fillRect({0, 0, 101, 4},
             Gradient::linear({0, 0}, {100, 0}, {{0, kRed}, {0.35, mid}, {1, kBlue}}));
  // The middle of pixel 35 is at 0.355, just past the stop at 0.35, so a trace of blue (about 2 of
  // 255) is expected.
  EXPECT_TRUE(near(c.pixelAt(35, 2), mid, 6));
}

TEST(Canvas, RadialGradientGoesFromCentreOutward) {
  Canvas c = Canvas::image(100, 100);
  c.fillRect({0, 0, 100, 100},
             Gradient::radial({50, 50}, 0, {50, 50}, 40, {{0, kRed}, {1, kBlue}}));
  // The pixel's middle is about 0.7 from the gradient's centre, which over a radius of 40 is
  // nearly 2 percent of the way to blue, so the tolerance is wider here.
  EXPECT_TRUE(near(c.pixelAt(50, 50), kRed, 8));
  EXPECT_TRUE(near(c.pixelAt(95, 50), kBlue, 4));  // beyond the outer circle: the last stop
}

TEST(Canvas, ClipLimitsDrawingUntilRestore) {
  Canvas c = Canvas::image(100, 100);
  // The save has to come before the clip: a further clip can only narrow the region, so restoring
  // is what opens the right half again for the blue fill.
  c.save();
  c.beginPath();
  c.rect({0, 0, 50, 100});
  c.clip();
  c.fillRect({0, 0, 100, 100}, kRed);
  c.restore();
  EXPECT_TRUE(near(c.pixelAt(25, 50), kRed));
  EXPECT_TRUE(near(c.pixelAt(75, 50), kClear));
  c.fillRect({0, 0, 100, 100}, kBlue);
  EXPECT_TRUE(near(c.pixelAt(75, 50), kBlue));
}

TEST(Canvas, GlobalAlphaAppliesToColoursGradientsAndStrokes) {
  // Both stops are red because the shapes at x = 10 to 30 lie past the gradient's end, and only
  // the alpha should make a difference to the colour.
  const Gradient red = Gradient::linear({0, 0}, {10, 0}, {{0, kRed}, {1, kRed}});
  Canvas c = Canvas::image(40, 10);
  // An opaque black ground makes the alpha readable as a colour: half of 255 over black gives 128.
  // It is laid down before the alpha is set.
  c.clear(Color::black());
  c.setGlobalAlpha(0.5);
  c.fillRect({0, 0, 10, 10}, kRed);
  c.fillRect({10, 0, 10, 10}, red);
  c.beginPath();
  c.moveTo(20, 5);
  c.lineTo(30, 5);
  // A width of 10 around y = 5 covers the full height, and the line ends flat at x = 30, so the
  // pixel at 35 stays black.
  c.stroke(red, {.width = 10});
  const Color half = Color::rgb(128, 0, 0);
  EXPECT_TRUE(near(c.pixelAt(5, 5), half));
  EXPECT_TRUE(near(c.pixelAt(15, 5), half));
  EXPECT_TRUE(near(c.pixelAt(25, 5), half));
  EXPECT_TRUE(near(c.pixelAt(35, 5), Color::black()));
}

TEST(Canvas, SaveAndRestoreKeepGlobalAlphaAndTransform) {
  Canvas c = Canvas::image(10, 10);
  c.setGlobalAlpha(0.8);
  c.save();
  c.setGlobalAlpha(0.2);
  c.translate(5, 5);
  {
    // The guard saves here and restores when the block ends, which drops the scale but keeps the
    // translation made before it.
    CanvasSave inner(c);
    c.scale(2, 2);
    // The scale applies inside the earlier translation, so the offset stays (5, 5). Scaling first
    // and then translating would have given (10, 10).
    EXPECT_EQ(c.transform(), (Transform{2, 0, 0, 2, 5, 5}));
  }
  EXPECT_EQ(c.transform(), (Transform{1, 0, 0, 1, 5, 5}));
  c.restore();
  EXPECT_DOUBLE_EQ(c.globalAlpha(), 0.8);
  EXPECT_EQ(c.transform(), Transform{});
  EXPECT_ASSERTION(c.restore(), "a restore without its save");  // release builds: ignored
  EXPECT_DOUBLE_EQ(c.globalAlpha(), 0.8);
}

TEST(Canvas, DashPatternLeavesGaps) {
  Canvas c = Canvas::image(60, 10);
  c.beginPath();
  c.moveTo(0, 5);
  c.lineTo(60, 5);
  // Counted from x = 0, the dashes cover 0 to 10 and 20 to 30, and the gaps 10 to 20 and 30 to 40.
  // Each sample sits in the middle of its stretch, and flat ends keep the gaps at full length.
  c.stroke(kRed, {.width = 4, .dash = {10, 10}});
  EXPECT_TRUE(near(c.pixelAt(5, 5), kRed));
  EXPECT_TRUE(near(c.pixelAt(15, 5), kClear));
  EXPECT_TRUE(near(c.pixelAt(25, 5), kRed));
  EXPECT_TRUE(near(c.pixelAt(35, 5), kClear));
}

TEST(Canvas, RoundCapsTurnShortDashesIntoDots) {
  // The map's path: 2 drawn, 16 left out, 10 wide with round caps.
  Canvas c = Canvas::image(60, 20);
  c.beginPath();
  c.moveTo(10, 10);
  c.lineTo(60, 10);
  // Round caps add half the width, 5, at both ends of a dash: the first, 10 to 12, covers 5 to 17
  // and the next, 28 to 30, covers 23 to 35. Only 17 to 23 stays open, which is why the gap is
  // sampled at 20.
  c.stroke(kRed, {.width = 10, .cap = LineCap::Round, .dash = {2, 16}});
  EXPECT_TRUE(near(c.pixelAt(7, 10), kRed));  // the cap reaches back past the start
  EXPECT_TRUE(near(c.pixelAt(11, 14), kRed));
  EXPECT_TRUE(near(c.pixelAt(20, 10), kClear));  // the gap between dots
  EXPECT_TRUE(near(c.pixelAt(29, 10), kRed));    // the next dot at 28 to 30
}

TEST(Canvas, FillRulesDecideAboutHoles) {
  // The centre lies inside both rectangles and is wound around twice: not zero, so NonZero fills
  // it, but even, so EvenOdd leaves it open. Pixel (20, 20) is inside the outer one alone and is
  // red under both rules.
  for (const auto& [rule, centre] :
       {std::pair{FillRule::NonZero, kRed}, std::pair{FillRule::EvenOdd, kClear}}) {
    Canvas c = Canvas::image(100, 100);
    c.beginPath();
    c.rect({10, 10, 80, 80});
    c.rect({30, 30, 40, 40});  // same direction: a hole only for even-odd
    c.fill(kRed, rule);
    EXPECT_TRUE(near(c.pixelAt(50, 50), centre));
    EXPECT_TRUE(near(c.pixelAt(20, 20), kRed));
  }
}

TEST(Canvas, ArcsTurnClockwiseOnScreenAndNegativeArcsTheOtherWay) {
  Canvas c = Canvas::image(100, 100);
  c.beginPath();
  // Angles grow clockwise because y points down, so a quarter turn from the right is the bottom.
  // The arc is left open; filling closes it along the diameter at y = 50.
  c.arc(50, 50, 40, 0, kPi);  // from the right, through the bottom, to the left
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(50, 80), kRed));
  EXPECT_TRUE(near(c.pixelAt(50, 20), kClear));
  c.beginPath();
  c.arcNegative(50, 50, 40, 0, kPi);  // through the top
  c.fill(kBlue);
  EXPECT_TRUE(near(c.pixelAt(50, 20), kBlue));
  // The lower half must still be red: the second fill covers the upper half only.
  EXPECT_TRUE(near(c.pixelAt(50, 80), kRed));
}

TEST(Canvas, RotatedEllipseLiesAlongItsTurnedAxis) {
  Canvas c = Canvas::image(100, 100);
  c.beginPath();
  // After the quarter turn the radius of 40 runs along y, from 10 to 90, and the radius of 8 along
  // x, from 42 to 58. Unturned, the two checks would come out the other way round.
  c.ellipse(50, 50, 40, 8, kPi / 2);  // turned upright
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(50, 15), kRed));
  EXPECT_TRUE(near(c.pixelAt(85, 50), kClear));
}

TEST(Canvas, CurvesPassWhereTheMathSays) {
  Canvas c = Canvas::image(100, 100);
  c.beginPath();
  c.moveTo(0, 90);
  // At the halfway point the ends weigh a quarter each and the control point a half: 0.25 × 90 +
  // 0.5 × -10 + 0.25 × 90 = 40. The checks sit 3 pixels to either side of the peak.
  c.quadraticCurveTo(50, -10, 100, 90);  // peaks at y = 40 half way
  c.closePath();
  c.fill(kRed);
  EXPECT_TRUE(near(c.pixelAt(50, 43), kRed));
  EXPECT_TRUE(near(c.pixelAt(50, 37), kClear));
  c.clear(kClear);
  c.beginPath();
  c.moveTo(0, 90);
  // Halfway, the ends weigh an eighth each and the control points three eighths each: 2 × 90 / 8 +
  // 2 × 3 × 10 / 8 = 30.
  c.bezierCurveTo(0, 10, 100, 10, 100, 90);  // peaks at y = 30 half way
  c.closePath();
  c.fill(kBlue);
  EXPECT_TRUE(near(c.pixelAt(50, 33), kBlue));
  EXPECT_TRUE(near(c.pixelAt(50, 27), kClear));
}

TEST(Canvas, FillAndStrokeKeepThePathUntilBeginPath) {
  Canvas c = Canvas::image(100, 100);
  c.beginPath();
  c.rect({20, 20, 60, 60});
  c.fill(kRed);
  // The stroke is centred on the edge, so at the left side it covers x = 18 to 22, half of it over
  // the red fill.
  c.stroke(kBlue, {.width = 4});  // the same rectangle's edge
  EXPECT_TRUE(near(c.pixelAt(50, 50), kRed));
  EXPECT_TRUE(near(c.pixelAt(20, 50), kBlue));
  // If the rectangle survived this call, the next stroke would turn its blue edge red.
  c.beginPath();
  c.stroke(kRed, {.width = 4});  // nothing left to stroke
  EXPECT_TRUE(near(c.pixelAt(20, 50), kBlue));
}

TEST(Canvas, TransformsMoveWhatIsDrawn) {
  Canvas c = Canvas::image(100, 100);
  c.translate(50, 50);
  c.rotate(kPi / 2);  // clockwise: +x now points down
  // A local point (x, y) lands at (50 - y, 50 + x), so the bar covers x = 48 to 52 and y = 60 to
  // 90. Without the rotation it would cover (75, 50) instead.
  c.fillRect({10, -2, 30, 4}, kRed);
  EXPECT_TRUE(near(c.pixelAt(50, 75), kRed));
  EXPECT_TRUE(near(c.pixelAt(75, 50), kClear));
  // This replaces the matrix rather than adding to it: the square of 5 lands at 0 to 10, free of
  // the earlier translation and rotation.
  c.setTransform({2, 0, 0, 2, 0, 0});
  c.fillRect({0, 0, 5, 5}, kBlue);
  EXPECT_TRUE(near(c.pixelAt(9, 9), kBlue));
  c.resetTransform();
  EXPECT_EQ(c.transform(), Transform{});
}

TEST(Canvas, ScaleToNothingDoesNotStopLaterDrawing) {
  // Cairo gives up on a context after a singular matrix; the canvas must not.
  Canvas c = Canvas::image(20, 20);
  c.save();
  c.scale(0, 0);
  c.fillRect({0, 0, 20, 20}, kRed);
  // The second way to a matrix without an inverse, setting it outright instead of scaling into it.
  // Neither red fill may leave a mark, which the check at (15, 15) shows.
  c.setTransform({0, 0, 0, 0, 0, 0});
  c.fillRect({0, 0, 20, 20}, kRed);
  c.restore();
  c.fillRect({0, 0, 10, 10}, kBlue);
  EXPECT_TRUE(near(c.pixelAt(5, 5), kBlue));
  EXPECT_TRUE(near(c.pixelAt(15, 15), kClear));
}

TEST(Canvas, NonsenseNumbersDrawNothingAndBreakNothing) {
  Canvas c = Canvas::image(20, 20);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  c.beginPath();
  c.moveTo(nan, 0);
  c.arc(10, 10, -5, 0, 1);
  c.ellipse(10, 10, nan, 3);
  c.roundRect({0, 0, 10, 10}, nan);
  c.fill(kRed);
  // Cairo also puts a context into an error state for a negative dash length, after which it draws
  // nothing more.
  c.stroke(kRed, {.width = 2, .dash = {-1, 2}});
  c.translate(nan, 1);
  c.setGlobalAlpha(nan);
  // This fill reaches the pixel in full blue only if the NaN has spoiled neither the matrix nor
  // the alpha.
  c.fillRect({0, 0, 20, 20}, kBlue);
  EXPECT_TRUE(near(c.pixelAt(10, 10), kBlue));
}

TEST(Canvas, ClearRectIgnoresGlobalAlpha) {
  Canvas c = Canvas::image(20, 20);
  c.clear(kRed);
  c.setGlobalAlpha(0.3);
  // Erasing at a strength of 0.3 would leave most of the red behind at (5, 10).
  c.clearRect({0, 0, 10, 20});
  EXPECT_TRUE(near(c.pixelAt(5, 10), kClear));
  EXPECT_TRUE(near(c.pixelAt(15, 10), kRed));
}

// A 2 × 2 picture: red, green / blue, white.
Picture quad() {
  // Each square matches one pixel exactly, so no edge is smoothed and the four colours stay pure.
  Canvas c = Canvas::image(2, 2);
  c.fillRect({0, 0, 1, 1}, kRed);
  c.fillRect({1, 0, 1, 1}, Color::rgb(0, 255, 0));
  c.fillRect({0, 1, 1, 1}, kBlue);
  c.fillRect({1, 1, 1, 1}, Color::white());
  return c.toPicture();
}

TEST(Canvas, PictureIsDrawnScaledIntoItsRectangle) {
  Canvas c = Canvas::image(120, 120);
  // Each source pixel grows to 50 × 50 and the colours meet at 60. Smoothing would blend between
  // the source pixels' middles, at 35 and 85, so the samples at 30 and 90 stay outside that range.
  c.drawPicture(quad(), {10, 10, 100, 100});
  EXPECT_TRUE(near(c.pixelAt(30, 30), kRed));
  EXPECT_TRUE(near(c.pixelAt(90, 30), Color::rgb(0, 255, 0)));
  EXPECT_TRUE(near(c.pixelAt(30, 90), kBlue));
  EXPECT_TRUE(near(c.pixelAt(90, 90), Color::white()));
  EXPECT_TRUE(near(c.pixelAt(5, 5), kClear));  // nothing outside the rectangle
  EXPECT_TRUE(near(c.pixelAt(115, 115), kClear));
}

TEST(Canvas, PartOfAPictureFillsTheRectangle) {
  Canvas c = Canvas::image(40, 40);
  // Only the white pixel is taken. The samples lie close to the corners, where a filter reading
  // past the chosen part would mix in the neighbouring colours.
  c.drawPicture(quad(), {1, 1, 1, 1}, {0, 0, 40, 40}, PictureQuality::Fast);
  EXPECT_TRUE(near(c.pixelAt(2, 2), Color::white()));
  EXPECT_TRUE(near(c.pixelAt(37, 37), Color::white()));
}

TEST(Canvas, PictureTakesTheGlobalAlpha) {
  Canvas c = Canvas::image(20, 20);
  c.clear(Color::black());
  c.setGlobalAlpha(0.5);
  c.drawPicture(quad(), {0, 0, 20, 20});
  EXPECT_TRUE(near(c.pixelAt(16, 16), Color::rgb(128, 128, 128)));
}

// A big picture in four colour quarters, large enough to take the resampled-copy path.
Picture quarters(int side) {
  Canvas c = Canvas::image(side, side);
  // An even side puts the seam between two pixels; an odd one would run it through the middle of a
  // row and a column.
  const double h = side / 2.0;
  c.fillRect({0, 0, h, h}, kRed);
  c.fillRect({h, 0, h, h}, Color::rgb(0, 255, 0));
  c.fillRect({0, h, h, h}, kBlue);
  c.fillRect({h, h, h, h}, Color::white());
  return c.toPicture();
}

TEST(Canvas, LargePictureScaledPartlyOffTheSurfaceLandsInPlace) {
  // One picture serves both ratios, so a copy resampled in the first pass must not spoil the
  // second.
  const Picture big = quarters(1000);
  for (double ratio : {1.0, 2.0}) {
    Canvas c = Canvas::image(int(700 * ratio), int(600 * ratio));
    c.clear(Color::black());
    c.scale(ratio, ratio);
    // 1000 px shown over 1400: the quarters meet at (400, 500) on the canvas.
    c.drawPicture(big, {-300, -200, 1400, 1400});
    // Takes positions in canvas units, before the scale, and turns them into pixels: at ratio 2,
    // (390, 490) reads pixel (780, 980).
    auto at = [&](double x, double y) { return c.pixelAt(int(x * ratio), int(y * ratio)); };
    EXPECT_TRUE(near(at(390, 490), kRed)) << ratio;
    EXPECT_TRUE(near(at(410, 490), Color::rgb(0, 255, 0))) << ratio;
    EXPECT_TRUE(near(at(390, 510), kBlue)) << ratio;
    EXPECT_TRUE(near(at(699, 599), Color::white())) << ratio;
    EXPECT_TRUE(near(at(0, 0), kRed)) << ratio;
    // Drawn again (from the kept copy) under an alpha: half over black.
    c.setGlobalAlpha(0.5);
    // The clear has to ignore the alpha of 0.5. Were it blended, grey would remain under the
    // picture and the result would be lighter than 128.
    c.clear(Color::black());
    c.drawPicture(big, {-300, -200, 1400, 1400});
    EXPECT_TRUE(near(at(410, 510), Color::rgb(128, 128, 128))) << ratio;
  }
}

TEST(Canvas, LargePictureKeepsItsPlaceWhenItEndsInsideTheSurface) {
  Canvas c = Canvas::image(1600, 1200);
  // The scales are 1.5 across and 1.25 down, so the quarters meet at (700, 550) and the picture
  // ends at (1300, 1050). A swap of the two scales or a shift of a few pixels at the edges would
  // show up.
  c.drawPicture(quarters(800), {100, 50, 1200, 1000});  // stretched, not square
  EXPECT_TRUE(near(c.pixelAt(99, 300), kClear));
  EXPECT_TRUE(near(c.pixelAt(101, 60), kRed));
  EXPECT_TRUE(near(c.pixelAt(690, 540), kRed));
  EXPECT_TRUE(near(c.pixelAt(710, 560), Color::white()));
  EXPECT_TRUE(near(c.pixelAt(1298, 1048), Color::white()));
  EXPECT_TRUE(near(c.pixelAt(1301, 1051), kClear));
}

TEST(Canvas, ShrunkPictureKeepsItsColours) {
  Canvas c = Canvas::image(40, 40);
  // About 6.4 source pixels fall on each target pixel and the quarters meet at 10, so (4, 4) and
  // (15, 15) are well inside one colour.
  c.drawPicture(quarters(128), {0, 0, 20, 20});  // to under a sixth of its size
  EXPECT_TRUE(near(c.pixelAt(4, 4), kRed));
  EXPECT_TRUE(near(c.pixelAt(15, 15), Color::white()));
  EXPECT_TRUE(near(c.pixelAt(25, 25), kClear));
}

TEST(Canvas, EmptyPictureDrawsNothing) {
  Canvas c = Canvas::image(20, 20);
  c.clear(kRed);
  c.drawPicture(Picture{}, {0, 0, 20, 20});
  // Bytes that are no image give a picture that draws nothing, like the default one above.
  c.drawPicture(Picture::decode("not a picture"), {0, 0, 20, 20});
  c.drawPicture(quad(), {0, 0, 0, 20});  // an empty rectangle too
  // Looks at the canvas as a whole and compares exactly, without a tolerance, so even a faint
  // trace of drawing would count.
  EXPECT_EQ(pellora::gfx::testing::countPixels(c, [](Color p) { return p != kRed; }), 0);
}

}  // namespace
