// Colour marks: one distinct white symbol per palette colour on every liquid unit, drawn with
// the tube (so still tubes carry them in their sprites), none on balls. The board renders are
// also written as PNGs (into $PELLORA_RENDER_DIR, else "board-renders") to be looked at.
#include "board/unit_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board/tube_painter.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::HostLog;
using testing::levelOf;

std::string renderPath(const std::string& name) {
  const char* dir = std::getenv("PELLORA_RENDER_DIR");
  const std::filesystem::path folder = dir ? dir : "board-renders";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

bool whitish(gfx::Color c) {
  return c.r >= 225 && c.g >= 225 && c.b >= 225;
}

// The pixels a symbol whitens, drawn alone at 36 px on mid grey.
std::vector<bool> markMask(Colour k) {
  constexpr int kSide = 48;
  gfx::Canvas canvas = gfx::Canvas::image(kSide, kSide);
  canvas.clear(gfx::Color::rgb(128, 128, 128));
  paintUnitMark(canvas, k, {kSide / 2.0, kSide / 2.0}, 36);
  std::vector<bool> mask;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      mask.push_back(whitish(canvas.pixelAt(x, y)));
  return mask;
}

TEST(UnitMarks, EverySymbolHasItsOwnName) {
  std::set<std::string_view> names;
  for (Colour k = 0; k < kMarkShapes; ++k)
    names.insert(markName(k));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kMarkShapes));
  EXPECT_EQ(markName(0), "circle");
  EXPECT_EQ(markName(kMarkShapes), markName(0));  // beyond the symbols they come round again
}

// Two symbols that whitened nearly the same pixels would not tell two colours apart.
TEST(UnitMarks, EverySymbolHasItsOwnShape) {
  std::vector<std::vector<bool>> masks;
  for (Colour k = 0; k < kMarkShapes; ++k) {
    masks.push_back(markMask(k));
    const auto inked = std::count(masks.back().begin(), masks.back().end(), true);
    EXPECT_GE(inked, 60) << markName(k) << " is too faint";
  }
  for (Colour a = 0; a < kMarkShapes; ++a)
    for (Colour b = a + 1; b < kMarkShapes; ++b) {
      int differ = 0;
      for (std::size_t i = 0; i < masks[a].size(); ++i)
        differ += masks[a][i] != masks[b][i] ? 1 : 0;
      EXPECT_GE(differ, 60) << markName(a) << " and " << markName(b) << " look alike";
    }
}

// Every palette colour of a look, three tubes of four, and two empty tubes.
struct MarkedBoard {
  MarkedBoard(const char* lookId, bool marks, double ratio = 2)
      : canvas(gfx::Canvas::image(static_cast<int>(900 * ratio), static_cast<int>(640 * ratio))),
        ratio(ratio) {
    const Look& look = *findLook(lookId);
    const int colours = static_cast<int>(look.colors.size());
    TubeState tubes;
    for (int first = 0; first < colours; first += 4) {
      Tube t;
      for (int i = first; i < std::min(first + 4, colours); ++i)
        t.push(static_cast<Colour>(i));
      tubes.push_back(t);
    }
    tubes.push_back({});
    tubes.push_back({});
    BoardHost host = testing::recordingHost(log, lookId);
    host.marks = marks;
    board = std::make_unique<BoardController>(levelOf(tubes, colours), std::move(host), look.balls,
                                              testing::testServices());
    board->layout(900, 640, 134, 84);
    canvas.scale(ratio, ratio);
    testing::frame(*board, canvas, 0);
  }

  // Whitish pixels inside the middle of unit i's band in tube k (the glint's column left out).
  int whitePixels(int k, int i) {
    const TubeLayout& at = board->places();
    const double c = unitHeight(at.tw, at.th);
    const gfx::Point rest = at.pos[k];
    const double top = rest.y - 3 - (i + 1) * c;
    int count = 0;
    for (double y = top + 0.15 * c; y < top + 0.85 * c; y += 0.5)
      for (double x = rest.x - 0.25 * at.tw; x < rest.x + 0.3 * at.tw; x += 0.5)
        if (x > rest.x - 0.34 * at.tw && x < rest.x - 0.2 * at.tw)
          continue;  // the glint
        else if (whitish(canvas.pixelAt(static_cast<int>(x * ratio), static_cast<int>(y * ratio))))
          ++count;
    return count;
  }

  HostLog log;
  std::unique_ptr<BoardController> board;
  gfx::Canvas canvas;
  double ratio = 1;
};

TEST(UnitMarks, EveryLiquidUnitCarriesItsMarkOnlyWhenTheSwitchIsOn) {
  for (const char* id : {"sort", "potion"}) {
    MarkedBoard off(id, false), on(id, true);
    off.canvas.writePng(renderPath(std::string("colour-marks-") + id + "-off"));
    on.canvas.writePng(renderPath(std::string("colour-marks-") + id + "-on"));
    const int colours = static_cast<int>(findLook(id)->colors.size());
    ASSERT_EQ(colours, 12);
    for (int colour = 0; colour < colours; ++colour) {
      SCOPED_TRACE(::testing::Message() << id << " colour " << colour);
      EXPECT_EQ(off.whitePixels(colour / 4, colour % 4), 0);
      EXPECT_GE(on.whitePixels(colour / 4, colour % 4), 40);
    }
  }
}

// The pour changes two tubes' contents: their new sprites are made with the marks as well.
TEST(UnitMarks, TubesChangedByAPourKeepTheirMarks) {
  MarkedBoard on("sort", true);
  testing::tapTube(*on.board, 0);
  testing::tapTube(*on.board, 3);  // the unit of colour 3 on top of tube 0 into an empty tube
  ASSERT_TRUE(on.board->busy());
  testing::frame(*on.board, on.canvas, 1);
  ASSERT_FALSE(on.board->busy());
  testing::frame(*on.board, on.canvas, 0);
  EXPECT_EQ(on.whitePixels(0, 3), 0);   // gone from the top of tube 0...
  EXPECT_GE(on.whitePixels(3, 0), 40);  // ...and marked at the bottom of tube 3
  for (int i = 0; i < 3; ++i)
    EXPECT_GE(on.whitePixels(0, i), 40) << i;
}

TEST(UnitMarks, BallsNeedNone) {
  MarkedBoard off("balls", false), on("balls", true);
  for (int y = 0; y < off.canvas.pixelHeight(); y += 3)
    for (int x = 0; x < off.canvas.pixelWidth(); x += 3)
      ASSERT_EQ(off.canvas.pixelAt(x, y), on.canvas.pixelAt(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace pellora
