/*
 * Checks the assertion macro with assertions on and off. Where they are off the condition must not
 * be evaluated at all, and the death tests skip themselves because nothing would stop the process.
 */
#include "core/check.h"

#include <gtest/gtest.h>

#include "core/tube.h"

namespace pellora {
namespace {

TEST(Assertion, IsCheckedExactlyWhereAssertionsAreOn) {
  int evaluated = 0;
  PELLORA_ASSERT(++evaluated == 1, "counted once");
  EXPECT_EQ(evaluated, kAssertionsOn ? 1 : 0) << "release builds never evaluate the condition";
}

TEST(Assertion, AFalseConditionStopsWithTheMessageAndTheCondition) {
  if (!kAssertionsOn) GTEST_SKIP() << "assertions are off in this build";
  const int units = 5;
  // The statement runs in a child process, and the expected text is a regular expression, hence
  // the escaped brackets.
  EXPECT_DEATH(PELLORA_ASSERT(units <= kTubeCapacity, "a tube holds four units"),
               "assertion failed: a tube holds four units \\(units <= kTubeCapacity\\)");
}

TEST(Assertion, GuardsTheTubesEnds) {
  if (!kAssertionsOn) GTEST_SKIP() << "assertions are off in this build";
  Tube full{1, 1, 2, 2};
  EXPECT_DEATH(full.push(3), "a push onto a full tube");
  Tube empty;
  EXPECT_DEATH(empty.pop(), "a pop from an empty tube");
  EXPECT_DEATH(static_cast<void>(empty.top()), "the top of an empty tube");
}

}  // namespace
}  // namespace pellora
