/*
 * Drives a timer queue from a clock that moves only when a test moves it, so due times can be
 * checked to the millisecond without sleeping. Timers set through the fixture's helper append
 * their name to a shared list when they run. A test sets timers, advances the clock, calls runDue
 * and then compares that list, the returned count and nextDue. The clock is declared before the
 * queue because the queue is built from it.
 */
#include "platform/time/timer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora {
namespace {

struct TimerQueueTest : ::testing::Test {
  ManualClock clock;
  TimerQueue queue{clock};
  std::vector<std::string> ran;

  TimerId at(Millis delay, std::string name) {
    return queue.setTimeout(delay, [this, name] { ran.push_back(name); });
  }
};

TEST_F(TimerQueueTest, RunsOnlyWhatIsDueInDueOrderWithTiesInSettingOrder) {
  at(1700, "splash gone");
  at(1200, "splash fades");
  at(1900, "daily");
  at(1200, "second at 1200");
  at(0, "now");

  EXPECT_EQ(queue.runDue(), 1);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});

  clock.advance(1199);
  EXPECT_EQ(queue.runDue(), 0);
  clock.advance(1);
  clock.advance(600);  // a stall: everything up to 1800 is late
  EXPECT_EQ(queue.runDue(), 3);
  EXPECT_EQ(ran,
            (std::vector<std::string>{"now", "splash fades", "second at 1200", "splash gone"}));
  EXPECT_EQ(queue.nextDue(), std::optional<Millis>(1900));
}

TEST_F(TimerQueueTest, CancelledTimersNeverRunAndCancelReportsWhetherOneWasPending) {
  const TimerId keep = at(10, "keep");
  const TimerId drop = at(10, "drop");
  EXPECT_NE(keep, drop);
  EXPECT_TRUE(queue.cancel(drop));
  EXPECT_FALSE(queue.cancel(drop));
  EXPECT_FALSE(queue.cancel(0));
  // The clock lands exactly on the due time of 10, which already counts as due.
  clock.advance(10);
  queue.runDue();
  EXPECT_EQ(ran, std::vector<std::string>{"keep"});
  EXPECT_FALSE(queue.cancel(keep)) << "a timer that ran is no longer pending";
}

TEST_F(TimerQueueTest, ATimerSetByACallbackWaitsForTheNextPass) {
  queue.setTimeout(5, [this] {
    ran.push_back("outer");
    at(0, "inner");
  });
  clock.advance(5);
  EXPECT_EQ(queue.runDue(), 1);
  EXPECT_EQ(ran, std::vector<std::string>{"outer"});
  // Set at time 5 with no delay, the inner timer is due at 5 at once, yet it needs a second
  // runDue.
  EXPECT_EQ(queue.nextDue(), std::optional<Millis>(5));
  EXPECT_EQ(queue.runDue(), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(TimerQueueTest, ACallbackMayCancelALaterTimerOfTheSamePass) {
  TimerId second = 0;
  at(1, "first");
  // The id is captured by reference because it is assigned only on the next line, before the
  // callback runs.
  queue.setTimeout(1, [&] { queue.cancel(second); });
  second = at(1, "second");
  clock.advance(1);
  queue.runDue();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(TimerQueueTest, NegativeDelaysCountAsZeroAndTimeIsMeasuredFromWhenSet) {
  clock.advance(1000);
  at(-50, "late");
  at(300, "later");
  // A delay of -50 set at 1000 gives 1000, not 950.
  EXPECT_EQ(queue.nextDue(), std::optional<Millis>(1000));
  queue.runDue();
  EXPECT_EQ(ran, std::vector<std::string>{"late"});
  EXPECT_EQ(queue.nextDue(), std::optional<Millis>(1300));
}

TEST(ManualClockTest, NeverGoesBackwards) {
  ManualClock clock(100);
  clock.advance(-20);
  EXPECT_EQ(clock.now(), 100);
  clock.setTo(50);
  EXPECT_EQ(clock.now(), 100);
  clock.setTo(250);
  EXPECT_EQ(clock.now(), 250);
}

}  // namespace
}  // namespace pellora
