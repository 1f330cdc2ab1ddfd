// What a frame shows while tubes are lifted, shaken and poured, and what the end of a pour does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::levelOf;
using testing::tapTube;
using testing::TestBoard;

// 0 needs one more unit, which sits on top of tube 1.
Level almostDone() {
  return levelOf({{0, 0, 0}, {1, 1, 1, 0}, {1}, {}}, 2);
}

TEST(BoardFrame, SelectedTubeIsLiftedAndAShakeWobbles) {
  TestBoard b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, 2));
  const double tw = b->places().tw;
  tapTube(*b, 0);
  std::vector<TubeDraw> draws = b->tubeDraws();
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_DOUBLE_EQ(draws[0].at.y, b->places().pos[0].y - 0.7 * tw);
  EXPECT_DOUBLE_EQ(draws[1].at.y, b->places().pos[1].y);

  tapTube(*b, 1);  // refused: 1 shakes and is selected
  b.runTo(0.1);
  draws = b->tubeDraws();
  const double t = b->shake()->t;
  EXPECT_NEAR(t, 0.1, 1e-12);
  EXPECT_NEAR(draws[1].at.x - b->places().pos[1].x, std::sin(50 * t) * 5 * (1 - t / 0.3), 1e-9);
  EXPECT_DOUBLE_EQ(draws[1].at.y, b->places().pos[1].y - 0.7 * tw);
  b.runTo(0.2);  // 0.3 exactly: still shaking
  EXPECT_TRUE(b->shake());
  b.runTo(0.01);
  EXPECT_FALSE(b->shake());
}

TEST(BoardFrame, TwoUnitsLeaveAndArriveAtTheirTimes) {
  struct Case {
    double t;
    int inSource;  // units drawn in the source
    int inTarget;
    bool stream;
  };
  // Source 1 holds 1,1,0,0 and pours its two 0s into the empty tube 3.
  const Case cases[] = {
      {0.2, 4, 0, false},  {0.3, 4, 0, false},    {0.34, 4, 0, true},
      {0.43, 4, 0, true},  {0.43125, 3, 1, true}, {0.52, 3, 1, true},
      {0.525, 2, 2, true}, {0.55, 2, 2, false},   {0.7, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t " << c.t);
    TestBoard b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, 2));
    b.startPour(1, 3);
    b.runTo(c.t);
    ASSERT_TRUE(b->busy());
    const std::vector<TubeDraw> draws = b->tubeDraws();
    EXPECT_EQ(draws[1].units.size(), c.inSource);
    EXPECT_EQ(draws[3].units.size(), c.inTarget);
    for (int i = 0; i < draws[3].units.size(); ++i)
      EXPECT_EQ(draws[3].units[i], 0);
    EXPECT_EQ(draws[1].stream.has_value(), c.stream);
    if (c.stream) {
      EXPECT_EQ(draws[1].streamColor, 0);
    }
  }
}

// From either side the source flies to the target's right and leans its mouth over to it;
// the stream runs from that turned mouth to the target's mouth.
TEST(BoardFrame, PouringTubeFliesTiltsTowardItsTargetAndIsNotLifted) {
  struct Case {
    const char* name;
    int source;
  };
  for (const Case c : {Case{"target on the right", 0}, Case{"target on the left", 2}}) {
    SCOPED_TRACE(c.name);
    TestBoard b(levelOf({{0, 0, 1, 1}, {}, {1, 1, 0, 0}, {}}, 2));
    b.startPour(c.source, 1);
    b.runTo(0.375);  // p = 0.5
    const std::vector<TubeDraw> draws = b->tubeDraws();
    const TubeLayout& places = b->places();
    const TubeDraw& source = draws[static_cast<std::size_t>(c.source)];
    const gfx::Point target = places.pos[1];
    EXPECT_NEAR(source.at.x, target.x + 0.9 * places.tw, 1e-9);
    EXPECT_NEAR(source.at.y, target.y - 0.55 * places.th, 1e-9);
    EXPECT_NEAR(source.angle, -1.15, 1e-9);
    ASSERT_TRUE(source.stream);
    const gfx::Point mouth{source.at.x + places.th * std::sin(-1.15),
                           source.at.y - places.th * std::cos(-1.15)};
    EXPECT_NEAR(source.stream->from.x, mouth.x, 1e-9);
    EXPECT_NEAR(source.stream->from.y, mouth.y, 1e-9);
    EXPECT_NEAR(source.stream->to.x, target.x, 1e-9);
    EXPECT_NEAR(source.stream->to.y, target.y - places.th, 1e-9);
    EXPECT_EQ(draws[1].at, target);
    EXPECT_EQ(draws[1].angle, 0);
  }
}

TEST(BoardFrame, LastFrameOfAPourShowsTheSessionsTubes) {
  TestBoard b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, 2));
  b.startPour(0, 2);
  b.runTo(0.74);
  ASSERT_TRUE(b->busy());
  const std::vector<TubeDraw> draws = b->tubeDraws();
  for (std::size_t k = 0; k < draws.size(); ++k)
    EXPECT_EQ(draws[k].units, b->session().tubes()[k]) << "tube " << k;
}

TEST(BoardEndOfPour, CompletedTubeTurnsGoldOnceWithSparks) {
  TestBoard b(almostDone());
  b.startPour(1, 0);
  b.runTo(0.7);
  EXPECT_TRUE(b->busy());
  EXPECT_TRUE(b->done().empty());
  EXPECT_EQ(b.log.changed, 0);
  b.runTo(0.05);  // t reaches 0.75
  EXPECT_FALSE(b->busy());
  EXPECT_EQ(b->done(), (std::set<int>{0}));
  EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"swap", "pop", "make"}));
  EXPECT_EQ(b.log.changed, 1);
  ASSERT_EQ(b->sparks().size(), 16u);
  // Born at the top centre of the target's resting place, then moved once in the same frame.
  const gfx::Point rest = b->places().pos[0];
  const gfx::Color poured = gfx::Color::hex("#ff4d5e");
  for (const Spark& s : b->sparks()) {
    EXPECT_NEAR(s.life, 0.05, 1e-12);
    EXPECT_NEAR(s.x - s.vx * 0.05, rest.x, 1e-9);
    EXPECT_NEAR(s.y - (s.vy - 25) * 0.05, rest.y - b->places().th, 1e-9);
    EXPECT_EQ(s.col, poured);
  }
  EXPECT_TRUE(b->words().empty());  // an empty tube is left: not stuck

  b.startPour(2, 3);  // completes nothing
  b.runTo(0.75);
  EXPECT_EQ(b->done(), (std::set<int>{0}));
  EXPECT_EQ(b.log.changed, 2);
  EXPECT_TRUE(b->sparks().empty());  // 0.8 s old: gone
  std::vector<std::string> expected{"swap", "pop", "make", "swap", "pop"};
  EXPECT_EQ(b.log.soundNames(), expected);
}

TEST(BoardEndOfPour, StuckWordOnlyWhileMovesRemain) {
  struct Case {
    int moves;
    bool word;
  };
  for (const Case c : {Case{5, true}, Case{1, false}}) {
    SCOPED_TRACE(c.moves);
    // After 2 into 3 no legal pour is left.
    TestBoard b(levelOf({{0, 1, 0, 2}, {1, 2, 2, 2}, {0, 1}, {0, 1}}, 3, c.moves));
    b.startPour(2, 3);
    b.runTo(0.75);
    ASSERT_TRUE(b->session().stuck());
    ASSERT_FALSE(b->won());
    if (!c.word) {
      EXPECT_TRUE(b->words().empty());
      continue;
    }
    ASSERT_EQ(b->words().size(), 1u);
    EXPECT_EQ(b->words()[0].text, "No moves left: undo or add a tube");
    EXPECT_FALSE(b->words()[0].big);
    EXPECT_NEAR(b->words()[0].t, 0.05, 1e-12);  // advanced in the frame it was born
    b.runTo(1.1);
    EXPECT_EQ(b->words().size(), 1u);
    b.runTo(0.05);
    EXPECT_TRUE(b->words().empty());
  }
}

TEST(BoardEndOfPour, TheWinningPourIsCelebratedAndNotStuck) {
  TestBoard b(almostDone());
  b.startPour(1, 0);
  b.runTo(0.75);
  b.startPour(2, 3);
  b.runTo(0.75);
  b.startPour(1, 3);
  b.runTo(0.75);
  EXPECT_TRUE(b->won());
  EXPECT_EQ(b->done(), (std::set<int>{0, 3}));
  EXPECT_EQ(b->sparks().size(), 16u);
  EXPECT_TRUE(b->words().empty());
  EXPECT_EQ(b->score(), 1000 + 27 * 100);
  EXPECT_EQ(b->stars(), 3);
  EXPECT_EQ(b.log.changed, 3);
}

}  // namespace
}  // namespace pellora
