// A whole level played to a win through taps and frames on virtual time, as a player would.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/board_controller.h"
#include "board_fixture.h"
#include "config/game_config.h"
#include "core/level_generator.h"

namespace pellora {
namespace {

using testing::FakeTimers;
using testing::HostLog;

using Pour = std::pair<int, int>;

// Writes one letter per unit, bottom to top, and closes each tube with a bar: {{0, 1}, {}, {1}}
// becomes "ab||b|". The bars keep the same units in different tubes apart, and tube order counts,
// because the pours found are replayed by tube index.
std::string key(const TubeState& tubes) {
  std::string k;
  for (const Tube& t : tubes) {
    for (Colour c : t)
      k += static_cast<char>('a' + c);
    k += '|';
  }
  return k;
}

// The fewest pours that solve `start`, found breadth first (small levels only).
std::optional<std::vector<Pour>> shortestSolution(const TubeState& start) {
  // Maps each reached state to its predecessor's key and the pour between them; it doubles as the
  // set of states already seen.
  std::map<std::string, std::pair<std::string, Pour>> cameFrom;
  std::deque<TubeState> queue{start};
  // The start gets a pour of -1, which ends the walk back below.
  cameFrom[key(start)] = {"", {-1, -1}};
  const int n = static_cast<int>(start.size());
  while (!queue.empty()) {
    // Copied, because pop_front destroys the element a reference would point to.
    const TubeState state = queue.front();
    queue.pop_front();
    // States leave the queue in order of pours made, so the first solved one has the fewest. A
    // start that is already solved yields an empty list.
    if (isSolved(state)) {
      std::vector<Pour> pours;
      for (std::string k = key(state); cameFrom[k].second.first >= 0; k = cameFrom[k].first)
        pours.insert(pours.begin(), cameFrom[k].second);
      return pours;
    }
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < n; ++t) {
        if (!canPour(state, s, t)) continue;
        TubeState next = state;
        applyPour(next, s, t);
        // Only the first arrival at a state is recorded and queued, which keeps its path shortest
        // and lets the search end. The key is built before next is moved away.
        if (cameFrom.emplace(key(next), std::make_pair(key(state), Pour{s, t})).second)
          queue.push_back(std::move(next));
      }
  }
  return std::nullopt;
}

TEST(BoardPlay, LevelsArePlayedToAWinByTapsAndFrames) {
  struct Case {
    const char* look;
    int number;
  };
  for (const Case c : {Case{"balls", 1}, Case{"sort", 1}, Case{"potion", 2}}) {
    SCOPED_TRACE(::testing::Message() << c.look << " level " << c.number);
    const Look& look = *findLook(c.look);
    const Level level = makeLevel(c.number, look.audience, look.seed);
    const std::optional<std::vector<Pour>> solution = shortestSolution(level.tubes);
    ASSERT_TRUE(solution);
    // The shortest solution has to fit the move budget, or the replay could not reach a win.
    ASSERT_LE(static_cast<int>(solution->size()), level.moves);

    HostLog log;
    FakeTimers timers;
    BoardServices services = testing::testServices();
    services.setTimeout = timers.adapter();
    BoardController board(level, testing::recordingHost(log, c.look), look.balls,
                          std::move(services));
    board.layout(1100, 800, 134, 84);
    gfx::Canvas canvas = gfx::Canvas::image(1100, 800);

    // One frame per 50 ms of the virtual clock, as the frame loop would run.
    const auto tick = [&] {
      // Timers and board move by the same 50 ms, so delayed calls and animations stay on one
      // clock.
      timers.advance(50);
      testing::frame(board, canvas, 0.05);
    };
    for (const auto& [s, t] : *solution) {
      ASSERT_FALSE(board.won());
      testing::tapTube(board, s);
      ASSERT_EQ(board.sel(), s);
      testing::tapTube(board, t);
      ASSERT_TRUE(board.busy()) << "pour " << s << " to " << t;
      // 15 frames of 0.05 s make the 0.75 s a pour lasts; the next pair of taps needs the board
      // idle again.
      for (int i = 0; i < 15; ++i)
        tick();
      ASSERT_FALSE(board.busy());
    }
    EXPECT_TRUE(board.won());
    const int movesLeft = level.moves - static_cast<int>(solution->size());
    EXPECT_EQ(board.moves(), movesLeft);
    // For example, a win with 7 moves left scores 1000 + 700 = 1700.
    EXPECT_EQ(board.score(), 1000 + 100 * movesLeft);
    EXPECT_GE(board.stars(), 1);
    EXPECT_EQ(board.goals().front().have, board.goals().front().need);
    EXPECT_EQ(log.changed, static_cast<int>(solution->size()));
    // No dealt tube starts complete, so every complete tube was completed by a pour and is gold.
    std::set<int> complete;
    for (int k = 0; k < static_cast<int>(board.session().tubes().size()); ++k)
      if (isComplete(board.session().tubes()[k])) complete.insert(k);
    EXPECT_EQ(board.done(), complete);
    // As many complete tubes as colours means that each colour ended up in a single tube.
    EXPECT_EQ(static_cast<int>(complete.size()), level.colors);

    // The play flow's win: the bonus floats and calls back 700 ms later.
    bool called = false;
    board.bonus([&called] { called = true; });
    std::string digits;
    // Drops the comma that testServices() puts between thousands, so the text compares with the
    // plain number.
    for (char ch : board.words().back().text)
      if (ch != ',') digits += ch;
    EXPECT_EQ(digits, std::string("+").append(std::to_string(movesLeft * 100)));
    // 13 ticks reach 650 ms, short of the delay; the fourteenth lands on 700.
    for (int i = 0; i < 13; ++i)
      tick();
    EXPECT_FALSE(called);
    tick();
    EXPECT_TRUE(called);
  }
}

}  // namespace
}  // namespace pellora
