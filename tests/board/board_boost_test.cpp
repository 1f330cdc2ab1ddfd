// The two boosters, their refusals, the moves bonus and its delayed callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"

namespace pellora {
namespace {

using testing::levelOf;
using testing::tapTube;
using testing::TestBoard;

// Tubes are written bottom to top, so pouring 1 into 0 moves the single 0 and completes tube 0,
// while pouring 2 into 3 is legal and completes nothing. Tests choose between the two by whether
// they need a finished tube or just a move to take back.
Level almostDone(int moves = 30) {
  return levelOf({{0, 0, 0}, {1, 1, 1, 0}, {1}, {}}, 2, moves);
}

TEST(UndoBooster, TakesBackACompletingPourAndItsGold) {
  TestBoard b(almostDone());
  b.pour(1, 0);
  ASSERT_EQ(b->done(), (std::set<int>{0}));
  // The pour has already raised this count and logged its own sounds, so both are rebased here to
  // see the undo's effects alone.
  const int changed = b.log.changed;
  b.log.sounds.clear();
  EXPECT_TRUE(b->boost("undo"));
  EXPECT_TRUE(b->done().empty());
  EXPECT_EQ(b->moves(), 30);
  EXPECT_EQ(b->session().tubes(), almostDone().tubes);
  EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"swap"}));
  EXPECT_EQ(b.log.changed, changed + 1);
}

TEST(UndoBooster, MarksEveryTubeCompleteAfterTheUndo) {
  // Tube 2 was complete from the start and never celebrated; after an undo it is marked too.
  TestBoard b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 2, 2}, {}, {}}, 3));
  b.pour(0, 3);
  EXPECT_TRUE(b->done().empty());
  EXPECT_TRUE(b->boost("undo"));
  EXPECT_EQ(b->done(), (std::set<int>{2}));
}

TEST(UndoBooster, KeepsTheSelection) {
  TestBoard b(almostDone());
  // A finished pour gives the undo something to take back; the single tap after it selects tube 1
  // without starting another pour.
  b.pour(2, 3);
  tapTube(*b, 1);
  ASSERT_EQ(b->sel(), 1);
  EXPECT_TRUE(b->boost("undo"));
  EXPECT_EQ(b->sel(), 1);
}

TEST(TubeBooster, AddsATubeAndPlacesThemAllAgain) {
  // Seven tubes make one row in the Water look; the eighth makes two at once.
  TestBoard b(levelOf({{0, 0, 1, 1}, {1, 1, 0, 0}, {2, 2, 3, 3}, {3, 3, 2, 2}, {}, {}, {}}, 4));
  const double firstRow = b->places().pos[0].y;
  // Guards the row check below: unless tube 6 shares the first row, a lower tube 7 would not prove
  // that a second row was opened.
  ASSERT_EQ(b->places().pos[6].y, firstRow);
  const int changed = b.log.changed;
  EXPECT_TRUE(b->boost("tube"));
  EXPECT_EQ(b->session().tubes().size(), 8u);
  EXPECT_EQ(b->session().tubes()[7], Tube{});
  // The numbers repeat the window size and bands that TestBoard passes to layout(), so they have
  // to change together.
  EXPECT_EQ(b->places(), placeTubes(8, false, {1280, 720, 134, 84}));
  EXPECT_GT(b->places().pos[7].y, b->places().pos[0].y);
  EXPECT_EQ(b.log.soundNames(), (std::vector<std::string>{"make"}));
  EXPECT_EQ(b.log.changed, changed);  // the shell is not told
  EXPECT_EQ(b->moves(), 30);          // not a move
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
    // Resizing to 4 changes nothing; 16 and 17 append 12 and 13 empty tubes.
    level.tubes.resize(c.tubes);
    TestBoard b(std::move(level));
    // With a pour available to undo, the refusal can only come from the id and not from an empty
    // history.
    if (c.poured) b.pour(2, 3);
    if (c.pouring) {
      // The two taps start a pour and no frame follows, so it is still running when the booster is
      // tried.
      tapTube(*b, 1);
      tapTube(*b, 0);
      ASSERT_TRUE(b->busy());
    }
    // Baselines are read after the setup, since a finished pour has already changed the tubes, the
    // moves and the log.
    const TubeState tubes = b->session().tubes();
    const int moves = b->moves();
    const std::size_t sounds = b.log.sounds.size();
    const int changed = b.log.changed;
    EXPECT_FALSE(b->boost(c.id));
    EXPECT_EQ(b->session().tubes(), tubes);
    EXPECT_EQ(b->moves(), moves);
    EXPECT_EQ(b.log.sounds.size(), sounds);
    EXPECT_EQ(b.log.changed, changed);
  }
}

// Starts one below the limit: the first call goes from 15 to 16, the second is refused and leaves
// 16.
TEST(TubeBooster, UsableUpToSixteen) {
  Level level = almostDone();
  level.tubes.resize(15);
  TestBoard b(std::move(level));
  EXPECT_TRUE(b->boost("tube"));
  EXPECT_FALSE(b->boost("tube"));
  EXPECT_EQ(b->session().tubes().size(), 16u);
}

TEST(Bonus, FloatsTheMovesLeftTimesAHundred) {
  struct Case {
    int moves;
    std::string separator;
    std::string text;
  };
  // 125 moves give 12500, shown as +12.500 with a dot; 9 gives 900, too short for a separator. The
  // last case uses a separator that is several bytes long in UTF-8.
  const Case cases[] = {
      {12, ",", "+1,200"},           {9, ",", "+900"}, {0, ",", "+0"}, {125, ".", "+12.500"},
      {12, "\u202f", "+1\u202f200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestBoard b(almostDone(c.moves), c.separator);
    b->bonus([] {});
    ASSERT_EQ(b->words().size(), 1u);
    EXPECT_EQ(b->words()[0].text, c.text);
    EXPECT_TRUE(b->words()[0].big);
    EXPECT_EQ(b->words()[0].t, 0);
  }
}

TEST(Bonus, CallsBackAfter700Milliseconds) {
  TestBoard b(almostDone());
  int calls = 0;
  b->bonus([&calls] { ++calls; });
  // FakeTimers fires what is due at or before its clock, so 699 leaves the callback pending and
  // one more millisecond releases it.
  b.timers.advance(699);
  EXPECT_EQ(calls, 0);
  b.timers.advance(1);
  EXPECT_EQ(calls, 1);
  b.timers.advance(5000);
  EXPECT_EQ(calls, 1);
}

TEST(Bonus, CallsBackEvenAfterTheBoardIsGone) {
  TestBoard b(almostDone());
  int calls = 0;
  b->bonus([&calls] { ++calls; });
  // The timers belong to the fixture and outlive the controller, so the pending callback must run
  // without touching the destroyed board.
  b.board.reset();
  b.timers.advance(700);
  EXPECT_EQ(calls, 1);
}

TEST(Words, AppendedAtTimeZero) {
  TestBoard b(almostDone());
  b->word("Colour rush!", true);
  // Leaving out the second argument gives a word that is not big.
  b->word("Nice");
  ASSERT_EQ(b->words().size(), 2u);
  EXPECT_EQ(b->words()[0].text, "Colour rush!");
  EXPECT_TRUE(b->words()[0].big);
  EXPECT_EQ(b->words()[1].text, "Nice");
  EXPECT_FALSE(b->words()[1].big);
}

}  // namespace
}  // namespace pellora
