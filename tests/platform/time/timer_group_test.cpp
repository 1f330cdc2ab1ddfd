/*
 * Tests timers that belong to a group but run from a shared queue. The fixture moves a manual
 * clock and then lets the queue run what is due; callbacks note their names in `ran`, so both the
 * choice and the order of timers can be compared. Nothing here waits for real time.
 */
#include "platform/time/timer_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pellora {
namespace {

struct TimerGroupTest : ::testing::Test {
  // Declared before the queue, which is built on it.
  ManualClock clock;
  TimerQueue queue{clock};
  std::vector<std::string> ran;

  TimerId at(TimerGroup& group, Millis delay, std::string name) {
    return group.setTimeout(delay, [this, name] { ran.push_back(name); });
  }
  void runTo(Millis ms) {
    // Moving the clock runs nothing by itself; runDue does, so both steps belong together.
    clock.setTo(ms);
    queue.runDue();
  }
};

TEST_F(TimerGroupTest, ItsPendingTimersGoWithItAndOthersStay) {
  auto group = std::make_unique<TimerGroup>(queue);
  at(*group, 100, "group early");
  runTo(100);
  at(*group, 200, "group late");
  at(*group, 200, "group late too");
  queue.setTimeout(150, [this] { ran.push_back("outside"); });
  EXPECT_EQ(group->pending(), 2u);
  group.reset();
  // Of the three timers that were waiting, the one set directly on the queue is left.
  EXPECT_EQ(queue.pending(), 1u);
  runTo(1000);
  EXPECT_EQ(ran, (std::vector<std::string>{"group early", "outside"}));
}

TEST_F(TimerGroupTest, TimersLeaveAsTheyRunAndOnlyItsOwnCanBeCancelled) {
  TimerGroup group(queue), other(queue);
  const TimerId first = at(group, 10, "first");
  const TimerId second = at(group, 20, "second");
  const TimerId theirs = at(other, 20, "theirs");
  runTo(10);
  EXPECT_EQ(group.pending(), 1u);
  EXPECT_FALSE(group.cancel(first)) << "it ran";
  EXPECT_FALSE(group.cancel(theirs)) << "another group's";
  EXPECT_EQ(other.pending(), 1u);
  EXPECT_TRUE(group.cancel(second));
  EXPECT_FALSE(group.cancel(second)) << "cancelled already";
  EXPECT_EQ(group.pending(), 0u);
  runTo(100);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "theirs"}));
}

TEST_F(TimerGroupTest, CancelAllLeavesTheGroupUsable) {
  TimerGroup group(queue);
  at(group, 10, "a");
  at(group, 20, "b");
  group.cancelAll();
  EXPECT_EQ(queue.pending(), 0u);
  at(group, 30, "c");
  runTo(100);
  EXPECT_EQ(ran, (std::vector<std::string>{"c"}));
  EXPECT_EQ(group.pending(), 0u);
}

// A delayed step may end the very object that owns the group: its other timers go with it,
// including one due at the same moment.
TEST_F(TimerGroupTest, ATimerMayEndItsOwnGroup) {
  struct Owner {
    explicit Owner(TimerQueue& queue) : timers(queue) {}
    TimerGroup timers;
  };
  auto owner = std::make_unique<Owner>(queue);
  owner->timers.setTimeout(50, [this, &owner] {
    ran.push_back("ends its owner");
    // Destroys the group while one of its own callbacks is running.
    owner.reset();
  });
  // Due in the same runDue pass as the timer that ends the owner, yet it must not run any more.
  at(owner->timers, 50, "same moment");
  at(owner->timers, 60, "later");
  runTo(100);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"ends its owner"}));
  EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
}  // namespace pellora
