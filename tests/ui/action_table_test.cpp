/*
 * Looks up actions by name in a table of two rows, whose handlers note in a Counter what they ran,
 * so a test sees both the choice of row and the argument it received. Faulty names and tables are
 * expected to trip an assertion.
 */
#include "ui/action_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assertion.h"

namespace pellora::ui {
namespace {

struct Counter {
  std::vector<std::string> ran;
};

const ActionTable<Counter>& table() {
  static const ActionTable<Counter> t{
      {"open", [](Counter& c, const std::string& arg) { c.ran.push_back("open " + arg); }},
      {"close", [](Counter& c, const std::string&) { c.ran.push_back("close"); }},
  };
  return t;
}

TEST(ActionTable, RunsTheRowOfTheNameWithItsArgument) {
  Counter c;
  EXPECT_TRUE(table().run(c, {"open", "7"}));
  EXPECT_TRUE(table().run(c, {"close", "ignored"}));
  EXPECT_EQ(c.ran, (std::vector<std::string>{"open 7", "close"}));
  EXPECT_EQ(table().names(), (std::vector<std::string_view>{"open", "close"}));
}

TEST(ActionTable, ANameWithoutARowIsAFaultAndRunsNothing) {
  Counter c;
  // Names must match exactly: a capital, a trailing space, a misspelling and an empty name all
  // miss.
  for (const char* name : {"Open", "open ", "clsoe", ""}) {
    EXPECT_ASSERTION(EXPECT_FALSE(table().run(c, {name, ""})), "without a row");
  }
  EXPECT_TRUE(c.ran.empty());
}

TEST(ActionTable, ANameInTwoRowsIsAFault) {
  // The duplicate is caught by an assertion, so without assertions the constructor would not die.
  if (!kAssertionsOn) GTEST_SKIP() << "assertions are off in this build";
  auto twice = [] {
    [[maybe_unused]] const ActionTable<Counter> t{{"open", [](Counter&, const std::string&) {}},
                                                  {"open", [](Counter&, const std::string&) {}}};
  };
  EXPECT_DEATH(twice(), "an action named in two rows");
}

}  // namespace
}  // namespace pellora::ui
