// The two boosters, their refusals, the moves bonus and its delayed callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::FakeTimers;
using testing::HostLog;
using testing::levelOf;
using testing::recordingHost;
using testing::tapTube;

struct Board {
  HostLog log;
  FakeTimers timers;
  std::unique_ptr<BoardController> board;
  gfx::Canvas canvas = gfx::Canvas::image(8, 8);

  explicit Board(Level level, std::string separator = ",") {
    BoardServices services;
    services.setTimeout = timers.adapter();
    services.random = testing::fixedRandom();
    services.thousandsSeparator = [separator] { return separator; };
    board = std::make_unique<BoardController>(std::move(level), recordingHost(log), false,
                                              std::move(services));
    board->layout(1280, 720, 134, 84);
  }
  void pour(int a, int b) {
    tapTube(*board, a);
    tapTube(*board, b);
    testing::finishPour(*board, canvas);
  }
};

Level almostDone(int moves = 30) {
  return levelOf({{0, 0, 0}, {1, 1, 1, 0}, {1}, {}}, 2, moves);
}

TEST(UndoBooster, TakesBackACompletingPourAndItsGold) {
  Board b(almostDone());
  b.pour(1, 0);
  ASSERT_EQ(b.board->done(), (std::set<int>{0}));
  const int changed = b.log.changed;
  b.log.sounds.clear();
  EXPECT_TRUE(b.board->boost("undo"));
  EXPECT_TRUE(b.board->done().empty());
  EXPECT_EQ(b.board->moves(), 30);
  EXPECT_EQ(b.board->session().tubes(), almostDone().tubes);
  EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"swap"}));
  EXPECT_EQ(b.log.changed, changed + 1);
}

TEST(UndoBooster, MarksEveryTubeCompleteAfterTheUndo) {
  // Tube 2 was complete from the start and never celebrated; after an undo it is marked too.
  Board b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 2, 2}, {}, {}}, 3));
  b.pour(0, 3);
  EXPECT_TRUE(b.board->done().empty());
  EXPECT_TRUE(b.board->boost("undo"));
  EXPECT_EQ(b.board->done(), (std::set<int>{2}));
}

TEST(UndoBooster, KeepsTheSelection) {
  Board b(almostDone());
  b.pour(2, 3);
  tapTube(*b.board, 1);
  ASSERT_EQ(b.board->sel(), 1);
  EXPECT_TRUE(b.board->boost("undo"));
  EXPECT_EQ(b.board->sel(), 1);
}

TEST(TubeBooster, AddsATubeAndPlacesThemAllAgain) {
  // Seven tubes make one row in the Water look; the eighth makes two at once.
  Board b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 3, 3}, {3, 3, 2, 2}, {}, {}, {}}, 4));
  const double firstRow = b.board->places().pos[0].y;
  ASSERT_EQ(b.board->places().pos[6].y, firstRow);
  const int changed = b.log.changed;
  EXPECT_TRUE(b.board->boost("tube"));
  EXPECT_EQ(b.board->session().tubes().size(), 8u);
  EXPECT_EQ(b.board->session().tubes()[7], Tube{});
  EXPECT_EQ(b.board->places(), placeTubes(8, false, {1280, 720, 134, 84}));
  EXPECT_GT(b.board->places().pos[7].y, b.board->places().pos[0].y);
  EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"make"}));
  EXPECT_EQ(b.log.changed, changed);  // the shell is not told
  EXPECT_EQ(b.board->moves(), 30);    // not a move
}

TEST(Boosters, Refusals) {
  struct Case {
    const char* name;
    const char* id;
    int tubes;     // tubes before (extra empty ones added to almostDone's four)
    bool pouring;  // a pour animation runs
    bool poured;   // one pour made and finished before
  };
  const Case cases[] = {
      {"undo with nothing to take back", "undo", 4, false, false},
      {"undo while a pour runs", "undo", 4, true, false},
      {"tube while a pour runs", "tube", 4, true, false},
      {"tube at sixteen tubes", "tube", 16, false, false},
      {"tube at more than sixteen tubes", "tube", 17, false, false},
      {"an unknown booster", "shuffle", 4, false, true},
      {"an empty id", "", 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Level level = almostDone();
    level.tubes.resize(c.tubes);
    Board b(std::move(level));
    if (c.poured) b.pour(2, 3);
    if (c.pouring) {
      tapTube(*b.board, 1);
      tapTube(*b.board, 0);
      ASSERT_TRUE(b.board->busy());
    }
    const TubeState tubes = b.board->session().tubes();
    const int moves = b.board->moves();
    const std::size_t sounds = b.log.sounds.size();
    const int changed = b.log.changed;
    EXPECT_FALSE(b.board->boost(c.id));
    EXPECT_EQ(b.board->session().tubes(), tubes);
    EXPECT_EQ(b.board->moves(), moves);
    EXPECT_EQ(b.log.sounds.size(), sounds);
    EXPECT_EQ(b.log.changed, changed);
  }
}

TEST(TubeBooster, UsableUpToSixteen) {
  Level level = almostDone();
  level.tubes.resize(15);
  Board b(std::move(level));
  EXPECT_TRUE(b.board->boost("tube"));
  EXPECT_FALSE(b.board->boost("tube"));
  EXPECT_EQ(b.board->session().tubes().size(), 16u);
}

TEST(Bonus, FloatsTheMovesLeftTimesAHundred) {
  struct Case {
    int moves;
    std::string separator;
    std::string text;
  };
  const Case cases[] = {
      {12, ",", "+1,200"},           {9, ",", "+900"}, {0, ",", "+0"}, {125, ".", "+12.500"},
      {12, "\u202f", "+1\u202f200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Board b(almostDone(c.moves), c.separator);
    b.board->bonus([] {});
    ASSERT_EQ(b.board->words().size(), 1u);
    EXPECT_EQ(b.board->words()[0].text, c.text);
    EXPECT_TRUE(b.board->words()[0].big);
    EXPECT_EQ(b.board->words()[0].t, 0);
  }
}

TEST(Bonus, CallsBackAfter700Milliseconds) {
  Board b(almostDone());
  int calls = 0;
  b.board->bonus([&calls] { ++calls; });
  b.timers.advance(699);
  EXPECT_EQ(calls, 0);
  b.timers.advance(1);
  EXPECT_EQ(calls, 1);
  b.timers.advance(5000);
  EXPECT_EQ(calls, 1);
}

TEST(Bonus, CallsBackEvenAfterTheBoardIsGone) {
  Board b(almostDone());
  int calls = 0;
  b.board->bonus([&calls] { ++calls; });
  b.board.reset();
  b.timers.advance(700);
  EXPECT_EQ(calls, 1);
}

TEST(Words, AppendedAtTimeZero) {
  Board b(almostDone());
  b.board->word("Colour rush!", true);
  b.board->word("Nice");
  ASSERT_EQ(b.board->words().size(), 2u);
  EXPECT_EQ(b.board->words()[0].text, "Colour rush!");
  EXPECT_TRUE(b.board->words()[0].big);
  EXPECT_EQ(b.board->words()[1].text, "Nice");
  EXPECT_FALSE(b.board->words()[1].big);
}

}  // namespace
}  // namespace pellora
