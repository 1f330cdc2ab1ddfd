/*
 * Drives a TimerQueueRepeater with a hand-moved clock to check its pace, its recovery from stalls
 * and its cleanup. Time passes only through clock.advance(), and callbacks run only when
 * queue.runDue() follows, so each test decides how late the loop arrives.
 */
#include "game/audio/timer_queue_repeater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora {
namespace {

// Member order matters: the queue is built from the clock and the repeater from both, and the
// repeater is destroyed first, while the queue it takes its timers out of still exists.
struct Loop {
  ManualClock clock;
  TimerQueue queue{clock};
  TimerQueueRepeater repeater{clock, queue};

  // Moves time on in `step` ms strides up to `total` ms, running due timers after each.
  void run(Millis total, Millis step) {
    for (Millis t = 0; t < total; t += step) {
      clock.advance(std::min(step, total - t));
      queue.runDue();
    }
  }
};

TEST(TimerQueueRepeater, KeepsItsPaceWhateverTheLoopDoes) {
  struct Case {
    std::string what;
    Millis total, step;
    int calls;
  };
  // Late calls must not shift the schedule. With 25 ms strides the call due at 60 runs at 75, yet
  // the next stays due at 120, which makes 10 calls by 600; counting each period from the late
  // call would give only 8.
  const std::vector<Case> cases{
      {"not yet due", 59, 1, 0},
      {"due", 60, 1, 1},
      {"a loop on time", 600, 1, 10},
      {"a loop that comes every 25 ms", 600, 25, 10},
      {"a loop that comes every 7 ms", 605, 7, 10},
      {"a stall drops the missed calls", 1000, 1000, 1},
  };
  for (const Case& c : cases) {
    Loop loop;
    int calls = 0;
    loop.repeater.every(60, [&] { ++calls; });
    loop.run(c.total, c.step);
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

TEST(TimerQueueRepeater, AfterAStallGoesOnAPeriodFromNow) {
  Loop loop;
  int calls = 0;
  loop.repeater.every(60, [&] { ++calls; });
  loop.run(1000, 1000);
  // The stall ended at 1000, so the next call is due at 1060, not at 1020, the next multiple of
  // 60.
  loop.run(59, 1);
  EXPECT_EQ(calls, 1);
  loop.run(1, 1);
  EXPECT_EQ(calls, 2);
}

TEST(TimerQueueRepeater, CancelledRepeatsStopAndLeaveTheQueue) {
  Loop loop;
  int a = 0, b = 0;
  RepeatingTimers::Id selfCancelling = 0;
  loop.repeater.every(60, [&] { ++a; });
  // Captured by reference because the id is known only once every() has returned, before the first
  // call runs.
  selfCancelling = loop.repeater.every(50, [&] {
    if (++b == 3) loop.repeater.cancel(selfCancelling);
  });
  loop.repeater.cancel(12345);  // unknown: ignored
  loop.run(600, 1);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(loop.repeater.active(), 1u);
  EXPECT_EQ(loop.queue.pending(), 1u);
}

TEST(TimerQueueRepeater, GoingAwayTakesItsTimersOutOfTheQueue) {
  ManualClock clock;
  TimerQueue queue(clock);
  int calls = 0;
  {
    TimerQueueRepeater repeater(clock, queue);
    repeater.every(60, [&] { ++calls; });
    repeater.every(10, [&] { ++calls; });
    EXPECT_EQ(queue.pending(), 2u);
  }
  EXPECT_EQ(queue.pending(), 0u);
  clock.advance(1000);
  queue.runDue();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace pellora
