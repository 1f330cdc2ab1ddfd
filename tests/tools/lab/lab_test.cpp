/*
 * Runs the lab's command line in process: each test hands run() the words of a command and checks
 * the status, output and error text of the Outcome it returns. Where field order matters the
 * output is compared as text; elsewhere it is parsed and single fields are checked. A refused
 * command must give status 2, an empty output and one line of error. The last test checks
 * quoteArgument directly, with text a terminal might act on.
 */
#include "lab.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/day_key.h"
#include "platform/time/local_date.h"
#include "quoted.h"

namespace pellora::lab {
namespace {

TEST(Lab, LevelPrintsTheRecordInFieldOrder) {
  const Outcome out = run({"level", "sort", "1"});
  EXPECT_EQ(out.status, 0);
  // 0 is a colour here, not a gap: each of 0 to 3 occurs four times over the tubes, and an empty
  // tube is [].
  EXPECT_EQ(out.out, R"({"n":1,"colors":4,"tubes":[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]],)"
                     R"("solution":14,"moves":26,"goals":[{"kind":"sort","need":4,"have":0}],)"
                     R"("stars":[1000,1800,2400],"seed":152})");
  EXPECT_TRUE(out.err.empty());
}

TEST(Lab, DailySeedIsTheHash) {
  const Outcome out = run({"daily", "sort", "2024-03-09"});
  ASSERT_EQ(out.status, 0);
  const auto json = nlohmann::json::parse(out.out);
  EXPECT_EQ(json["seed"], 946746051);
  EXPECT_EQ(json["n"], 19);
}

TEST(Lab, SolveCountsVisits) {
  EXPECT_EQ(run({"solve", "[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]]"}).out,
            R"({"solution":14,"nodes":17})");
  // The tubes are level 1's, so 14 above agrees with its record. With a budget of 0 the search
  // still counts one position, then answers -1.
  EXPECT_EQ(run({"solve", "[[1,3,1,2],[2,3,0,0],[0,0,3,2],[2,3,1,1],[],[]]", "--budget", "0"}).out,
            R"({"solution":-1,"nodes":1})");
  // No tubes at all counts as solved: 0 moves, without a single visit.
  EXPECT_EQ(run({"solve", "[]"}).out, R"({"solution":0,"nodes":0})");
}

TEST(Lab, GenSumsSolutions) {
  const Outcome out = run({"gen", "2"});
  ASSERT_EQ(out.status, 0);
  const auto json = nlohmann::ordered_json::parse(out.out);
  EXPECT_EQ(json["levels"], 6);
  EXPECT_TRUE(json["ms"].is_number());
  // Level 1 of the three looks solve in 14, 12 and 18; level 2 adds its own.
  EXPECT_GT(json["checksum"].get<int>(), 14 + 12 + 18);
  // Needs ordered_json: plain nlohmann::json sorts its keys, which would put checksum before
  // levels.
  EXPECT_EQ(json.begin().key(), "levels");
}

// The digest covers every field of every level in order, so any difference in the levels a
// build makes shows. The pinned value is this Linux build's; the Windows build runs this test
// too, under wine, and must agree.
TEST(Lab, GenDigestPinsEveryLevel) {
  const auto digestOf = [](const char* count) {
    const Outcome out = run({"gen", count});
    EXPECT_EQ(out.status, 0);
    return nlohmann::ordered_json::parse(out.out)["digest"].get<std::string>();
  };
  const std::string fifty = digestOf("50");
  EXPECT_EQ(fifty, "cdeccda7b5a22364");
  // The same count must give the same digest again, so nothing that varies between runs, as ms
  // does, may enter it.
  EXPECT_EQ(digestOf("50"), fifty);
  EXPECT_NE(digestOf("49"), fifty);
  EXPECT_EQ(fifty.size(), 16u);
}

TEST(Lab, TodayIsTheLocalDayKey) {
  // Read before the command runs: if midnight passes in between, the answer matches either this
  // day or the one read afterwards.
  const std::string before = localDayKey();
  const Outcome out = run({"today"});
  ASSERT_EQ(out.status, 0);
  const std::string day = nlohmann::json::parse(out.out)["day"].get<std::string>();
  EXPECT_TRUE(parseDayKey(day).has_value()) << day;
  EXPECT_TRUE(day == before || day == localDayKey()) << "across midnight at most";
}

TEST(Lab, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
  // Several rows sit just past a limit: five units in a tube, seventeen tubes, a colour of 256, a
  // budget of 2000001. Others are well formed but impossible, such as 29 February in 2023, which
  // is no leap year.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"level", "water", "1"},
      {"level", "sort", "0"},
      {"level", "sort", "-3"},
      {"level", "sort", "1.5"},
      {"level", "sort", "99999999999999"},
      {"level", "sort"},
      {"daily", "sort", "2023-02-29"},
      {"daily", "sort", "2024-3-9"},
      {"daily", "balls", "yesterday"},
      {"gen", "0"},
      {"gen", "x"},
      {"today", "now"},
      {"solve", "[[1,2],"},
      {"solve", "{\"a\":1}"},
      {"solve", "[[1,2,3,4,5]]"},
      {"solve", "[[1],[2],[3],[4],[5],[6],[7],[8],[9],[10],[11],[12],[13],[14],[15],[16],[17]]"},
      {"solve", "[[1,-2]]"},
      {"solve", "[[1,256]]"},
      {"solve", "[[1,2.5]]"},
      {"solve", "[[1,\"2\"]]"},
      {"solve", "[3]"},
      {"solve", "[[1]]", "--budget"},
      {"solve", "[[1]]", "--budget", "-1"},
      {"solve", "[[1]]", "--budget", "2000001"},
      {"solve", "[[1]]", "--budget", "2147483646"},
      {"solve", "[[1]]", "--budget", "99999999999999999999999"},
      {"solve", "[[1]]", "[[2]]"},
      {"solve"},
  };
  for (const auto& args : cases) {
    const Outcome out = run(args);
    std::string joined;
    for (const auto& a : args)
      joined += a + " ";
    EXPECT_EQ(out.status, 2) << joined;
    EXPECT_TRUE(out.out.empty()) << joined;
    EXPECT_FALSE(out.err.empty()) << joined;
    // No newline at all, not even a final one; ending the line is left to whoever prints it.
    EXPECT_EQ(out.err.find('\n'), std::string::npos) << joined;
  }
}

TEST(Lab, BudgetUpToTheCapIsTakenAndPastItRefusedWithTheCap) {
  const std::string solved = "[[1,1,1,1],[]]";
  EXPECT_EQ(run({"solve", solved, "--budget", "2000000"}).status, 0);
  // One below the largest 32-bit int, so it still reads as a number and it is the cap that refuses
  // it.
  const Outcome past = run({"solve", solved, "--budget", "2147483646"});
  EXPECT_EQ(past.status, 2);
  EXPECT_EQ(past.err, "--budget is at most 2000000: \"2147483646\"");
}

// Whatever an argument holds, its echo is one line of printable text naming it exactly.
TEST(Lab, ArgumentsAreEchoedQuotedWithControlsEscaped) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The expected texts are raw strings, so \n there is a backslash and an n, while in the
  // arguments it is a real line break. The "7\0" row gives its length of 2 because a plain literal
  // would end at the zero byte and leave "7", a valid count.
  const std::vector<Case> cases = {
      {{"level", "sort", "1\n2"}, R"(level number must be a whole number of 1 or more: "1\n2")"},
      {{"level", "wa\rter", "1"}, R"(unknown look "wa\rter": use sort, balls or potion)"},
      {{"daily", "sort", "\x1b[2J\x1b[H"},
       R"(not a calendar date in the form YYYY-MM-DD: "\x1b[2J\x1b[H")"},
      {{"gen", std::string("7\0", 2)},
       R"(level count must be a whole number of 1 or more: "7\x00")"},
      {{"solve", "[[1]]", "--budget", "\"5\"\t\\"},
       R"(--budget must be a whole number of 0 or more: "\"5\"\t\\")"},
  };
  for (const Case& c : cases) {
    const Outcome out = run(c.args);
    EXPECT_EQ(out.status, 2) << c.err;
    EXPECT_EQ(out.err, c.err);
  }
  // rfind from position 0 matches only at the start, so the usage text that follows may change
  // freely.
  const Outcome unknown = run({"fly\x07"});
  EXPECT_EQ(unknown.err.rfind(R"(unknown command "fly\x07"; usage:)", 0), 0u) << unknown.err;
}

TEST(LabQuoted, KeepsLettersAndEscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // Some literals are split because a hex escape takes every hex digit after it: "\x9b31m" in one
  // piece would read 9b31 as a single value. Bytes that form no valid UTF-8 are expected back one
  // escape each.
  const std::vector<Case> cases = {
      {"", R"("")"},
      {"sort", R"("sort")"},
      {"blå ✓ 🌊", "\"blå ✓ 🌊\""},       // letters of any script stay
      {"a\x7f\x01", R"("a\x7f\x01")"},  // DEL and C0 controls
      {"\xc2\x9b"
       "31m",
       R"("\xc2\x9b31m")"},  // C1 CSI as UTF-8
      {"\x9b"
       "31m",
       R"("\x9b31m")"},  // a stray byte
      {"\xe2\x80\xae"
       "txt",
       R"("\xe2\x80\xaetxt")"},               // right-to-left override
      {"\xe2\x80\xa8", R"("\xe2\x80\xa8")"},  // line separator
      {"\xc0\xaf", R"("\xc0\xaf")"},          // overlong '/'
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},  // a surrogate
      {"\xf0\x9f\x8c", R"("\xf0\x9f\x8c")"},  // cut off
  };
  for (const Case& c : cases)
    EXPECT_EQ(quoteArgument(c.text), c.shown);
}

}  // namespace
}  // namespace pellora::lab
