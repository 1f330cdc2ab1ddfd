// The motifs checked at pixels that must hold: each is drawn at size 40 in the middle of a
// clear 100 × 100 canvas in red (colour A) and blue (colour B).
#include "meta/art/motif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "support/case_name.h"

namespace pellora::meta {
namespace {

using testing_support::NamedBy;

using gfx::Canvas;
using gfx::Color;

// With the motif centred at 50 and 40 in size, a probe at -0.9 lands at 50 - 36 = 14, so offsets
// within ±1.2 stay on the 100-pixel canvas.
constexpr double kS = 40;
constexpr double kC = 50;
const Color kA = Color::rgb(230, 20, 20);
const Color kB = Color::rgb(20, 40, 230);
const Color kNone = Color::transparent();
// Passed to no drawMotif call here: the pumpkin's stem must keep this green whatever colours A and
// B are.
const Color kStem = Color::rgb(0x3a, 0x6b, 0x2a);

// A point in units of the motif's size, and the colour expected there (alpha 0: clear).
struct Probe {
  // Offsets run from the motif's centre, x to the right and y downwards, so a negative y is above
  // the centre.
  double x, y;
  Color colour;
  // Compared in place of colour.a, so the same kB serves for an opaque part and for the lantern's
  // glow at 0.35.
  double alpha = 1;
};

// The motif name is passed to drawMotif and also names the test case, so it must be unique in the
// table.
struct MotifCase {
  const char* motif;
  std::vector<Probe> probes;
};

::testing::AssertionResult looksLike(Color got, const Probe& p) {
  // A transparent expected colour asks for an empty pixel. The channels and p.alpha are then
  // ignored, and an alpha below 0.05 still passes, which leaves room for a trace of edge
  // smoothing.
  const bool clear = p.colour.a == 0;
  if (clear) {
    if (got.a < 0.05) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected clear, got " << got.toHex() << "/" << got.a;
  }
  // The tolerances absorb rounding: 6 levels a channel and 0.03 of alpha. Red 230 therefore
  // accepts 224 to 236.
  const bool same = std::abs(got.r - p.colour.r) <= 6 && std::abs(got.g - p.colour.g) <= 6 &&
                    std::abs(got.b - p.colour.b) <= 6 && std::abs(got.a - p.alpha) <= 0.03;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << p.colour.toHex() << "/" << p.alpha
                                       << ", got " << got.toHex() << "/" << got.a;
}

// The plain tests below share this name without using the fixture. GoogleTest runs the table's
// cases under Table/Motifs, so the two kinds do not clash in one suite.
class Motifs : public ::testing::TestWithParam<MotifCase> {};

TEST_P(Motifs, DrawTheirShapesInTheirColours) {
  const MotifCase& c = GetParam();
  Canvas canvas = Canvas::image(100, 100);
  drawMotif(canvas, c.motif, kC, kC, kS, kA, kB);
  for (const Probe& p : c.probes) {
    // Picks the pixel that contains the point. The lantern's probe at (0.32, 0.05) becomes (62.8,
    // 52) and reads pixel (62, 52).
    const int x = static_cast<int>(std::floor(kC + p.x * kS));
    const int y = static_cast<int>(std::floor(kC + p.y * kS));
    // A failed probe does not end the loop, so one run reports all the wrong points of a motif.
    EXPECT_TRUE(looksLike(canvas.pixelAt(x, y), p))
        << c.motif << " at (" << p.x << ", " << p.y << ")";
  }
}

// Clear probes matter as much as coloured ones, as they catch a shape that is too large or filled
// in. The sun must show colour B at radius 0.8 on the x axis but nothing 18° further round. A
// motif added to motifNames() needs a row here and a new count in the state test below.
INSTANTIATE_TEST_SUITE_P(
    Table, Motifs,
    ::testing::Values(
        // Six arms, one straight up, 60° apart; nothing between the arms.
        MotifCase{"snowflake",
                  {{0, -0.9, kA},
                   {0.9 * std::sin(M_PI / 3), -0.9 * std::cos(M_PI / 3), kA},
                   {0, 0.9, kA},
                   {0.21, -0.7, kA},
                   {0.9, 0, kNone}}},
        // Rays from 0.3 to 0.85, dots at radius 1 turned by 0.26.
        MotifCase{"firework",
                  {{0.6, 0, kA},
                   {0, 0.6, kA},
                   {std::cos(0.26), std::sin(0.26), kB},
                   {0, 0, kNone},
                   {0.6 * std::cos(0.26), 0.6 * std::sin(0.26), kNone}}},
        // The smaller circle cuts a hole: even-odd.
        MotifCase{"crescent",
                  {{-0.7, 0, kA}, {0.3, -0.1, kNone}, {0.55, -0.45, kB}, {-0.1, 0.7, kA}}},
        // The glow alone shows at 0.35 of the alpha.
        MotifCase{"lantern",
                  {{0, 0.05, kB},
                   {0.32, 0.05, kA},
                   {0, -0.65, kA},
                   {0, -0.88, kA},
                   {0.25, 0.66, kA},
                   {-0.6, 0.6, kB, 0.35},
                   {0.9, -0.9, kNone}}},
        MotifCase{"blossom", {{0, -0.8, kA}, {0, 0, kB}, {0, 0.85, kNone}}},
        MotifCase{"sun",
                  {{0, 0, kA},
                   {0.8, 0, kB},
                   {0.8 * std::cos(M_PI / 10), 0.8 * std::sin(M_PI / 10), kNone}}},
        MotifCase{"leaf", {{0.3, -0.2, kA}, {0, 0.5, kB}, {0, 0.95, kB}, {0.6, 0.6, kNone}}},
        MotifCase{"pumpkin",
                  {{-0.75, 0.1, kA},
                   {0, -0.7, kStem},
                   {-0.3, 0, kB},
                   {0.3, 0, kB},
                   {0, 0.43, kB},
                   {0, 0.9, kNone}}},
        MotifCase{"star", {{0, 0, kB}, {0, -0.8, kA}, {0.7, -0.7, kNone}}},
        MotifCase{"heart", {{0, 0.2, kA}, {-0.5, -0.3, kA}, {0, -0.6, kNone}, {0, 0.95, kNone}}},
        MotifCase{"gift",
                  {{-0.5, 0.5, kA},
                   {0, 0.5, kB},
                   {0.5, 0.05, kB},
                   {-0.25, -0.5, kB},
                   {0.25, -0.5, kB},
                   {0, -0.8, kNone}}},
        MotifCase{"bat", {{0, 0.05, kA}, {-0.8, -0.2, kA}, {0.8, -0.2, kA}, {0, 0.5, kNone}}},
        MotifCase{"confetti", {{0.4, 0.2, kA}, {-0.4, -0.2, kA}, {0, 0.3, kNone}}}),
    NamedBy<&MotifCase::motif>{});

// Names match exactly, case included, so "Snowflake" is as unknown as "kite" or the empty string.
TEST(Motifs, AnUnknownNameDrawsNothing) {
  Canvas canvas = Canvas::image(100, 100);
  drawMotif(canvas, "kite", kC, kC, kS, kA, kB);
  drawMotif(canvas, "", kC, kC, kS, kA, kB);
  drawMotif(canvas, "Snowflake", kC, kC, kS, kA, kB);
  // Samples a grid of 20 × 20 pixels and stops at the first one that is not fully clear.
  for (int y = 0; y < 100; y += 5)
    for (int x = 0; x < 100; x += 5)
      ASSERT_EQ(canvas.pixelAt(x, y).a, 0) << x << "," << y;
}

// The table expects colour B at the star's centre, so that pixel shows which colour stands in when
// B is left out.
TEST(Motifs, ColourBDefaultsToColourA) {
  Canvas canvas = Canvas::image(100, 100);
  drawMotif(canvas, "star", kC, kC, kS, kA);
  EXPECT_TRUE(looksLike(canvas.pixelAt(50, 50), {0, 0, kA}));
}

// The translation and the alpha of 0.5 differ from a new canvas' state, so a motif that resets the
// state instead of restoring it is caught as well.
TEST(Motifs, LeaveTheCanvasStateAsTheyFoundIt) {
  Canvas canvas = Canvas::image(100, 100);
  canvas.translate(3, 4);
  canvas.setGlobalAlpha(0.5);
  const gfx::Transform before = canvas.transform();
  for (std::string_view motif : motifNames()) {
    drawMotif(canvas, motif, 20, 20, 10, kA, kB);
    EXPECT_EQ(canvas.transform(), before) << motif;
    EXPECT_EQ(canvas.globalAlpha(), 0.5) << motif;
  }
  // Equals the number of rows in the table above.
  EXPECT_EQ(motifNames().size(), 13u);
}

// The glow's 0.35 must multiply the caller's alpha, not replace it: 0.18 × 0.35 = 0.063. Replacing
// it would make the glow stronger than the lantern's body.
TEST(Motifs, AFaintLanternIsAsFaintAsTheRestAndItsGlowFainterStill) {
  Canvas canvas = Canvas::image(100, 100);
  canvas.setGlobalAlpha(0.18);
  drawMotif(canvas, "lantern", kC, kC, kS, kA, kB);
  // The top of the hanger lies above the glow.
  EXPECT_TRUE(looksLike(canvas.pixelAt(int(kC), int(kC - 0.95 * kS)), {0, 0, kA, 0.18}));
  // The glow alone: too faint for exact channels once stored premultiplied.
  const Color glow = canvas.pixelAt(int(kC - 0.6 * kS), int(kC + 0.6 * kS));
  EXPECT_NEAR(glow.a, 0.18 * 0.35, 0.01);
  // Colour B has blue 230 and red 20, so these bounds leave 30 and 40 levels for rounding, against
  // the usual 6.
  EXPECT_GT(glow.b, 200);
  EXPECT_LT(glow.r, 60);
}

// The table finds an arm 0.9 of the size above the centre, here 3.6 pixels, so the pixel two to
// three above the centre lies on it.
TEST(Motifs, StrokesAreAtLeastOnePixelWide) {
  Canvas canvas = Canvas::image(40, 40);
  drawMotif(canvas, "snowflake", 20, 20, 4, kA);  // 0.14 × 4 would be half a pixel
  EXPECT_GT(canvas.pixelAt(20, 17).a, 0.6);
}

TEST(StarPath, PutsTheFirstPointStraightUpAndBeginsANewPath) {
  Canvas canvas = Canvas::image(100, 100);
  // starPath lays down the path and leaves the filling to the caller. Had the rectangle survived,
  // the fill would colour pixel (5, 5).
  canvas.beginPath();
  canvas.rect({0, 0, 10, 10});  // dropped: the star begins its own path
  starPath(canvas, 50, 50, 40);
  canvas.fill(kA);
  EXPECT_EQ(canvas.pixelAt(5, 5).a, 0);
  // The tip is at y = 50 - 40 = 10. The probe sits a little lower, where the point is wide enough
  // to cover a whole pixel.
  EXPECT_TRUE(looksLike(canvas.pixelAt(50, 13), {0, 0, kA}));     // the top point
  EXPECT_TRUE(looksLike(canvas.pixelAt(50, 82), {0, 0, kNone}));  // between the lower points
  EXPECT_TRUE(looksLike(canvas.pixelAt(50, 50), {0, 0, kA}));

  // With three points and an inner radius of half the outer, the inner corners fall on the
  // straight lines between the tips, since cos 60° = 0.5. The shape is a plain triangle with its
  // lower edge at y = 70.
  Canvas three = Canvas::image(100, 100);
  starPath(three, 50, 50, 40, 3, 0.5);
  three.fill(kA);
  EXPECT_TRUE(looksLike(three.pixelAt(50, 13), {0, 0, kA}));
  EXPECT_TRUE(looksLike(three.pixelAt(50, 82), {0, 0, kNone}));  // 0.5 × 40 = 20 below: inner
  // This tip is at 50 + 40 × cos 30° = 84.6 across and 50 + 40 × sin 30° = 70 down, so the probe
  // lies just inside it.
  EXPECT_TRUE(looksLike(three.pixelAt(50 + 31, 50 + 17), {0, 0, kA}));  // lower right point
}

}  // namespace
}  // namespace pellora::meta
