/*
 * Checks that a date and a game id always lead to the same daily level, and that day keys are
 * parsed and stepped back by the real calendar. A hash of both texts yields the level number, salt
 * and extra moves handed to makeLevel.
 */
#include "core/daily_level.h"

#include <gtest/gtest.h>

#include "core/day_key.h"
#include "core/level_generator.h"

namespace pellora {
namespace {

TEST(DailyLevel, PicksFromTheHashOfDateAndGame) {
  const DailyPick pick = dailyPick("2024-03-09", "pellora");
  // The numbers fit together: 46051 is the hash modulo 100000, and the hash modulo 40 is 11, which
  // added to 8 gives level 19.
  EXPECT_EQ(pick, (DailyPick{946746051u, 19, 46051, 2}));
}

TEST(DailyLevel, HashWrapsAtThirtyTwoBits) {
  // Computed by hand in 64 bits the hash of a long text would exceed 2^32; it must wrap at
  // every step instead.
  std::uint64_t wide = 0;
  // Reduced at each step, wide * 31 plus one byte stays far inside 64 bits, so the reference value
  // itself cannot overflow.
  for (char c : std::string("2099-12-31pellora"))
    wide = (wide * 31 + static_cast<unsigned char>(c)) % 4294967296ull;
  EXPECT_EQ(dailyPick("2099-12-31", "pellora").hash, static_cast<std::uint32_t>(wide));
  for (const char* day : {"2024-01-01", "2030-06-15", "1999-12-31"}) {
    const DailyPick pick = dailyPick(day, "pellora");
    EXPECT_GE(pick.number, 8);
    EXPECT_LE(pick.number, 47);
  }
}

TEST(DailyLevel, IsTheGeneratedLevelWithTheHashAsSeed) {
  const Level daily = dailyLevel("2024-03-09", "pellora", Audience::teen);
  Level expected = makeLevel(19, Audience::teen, 46051, 2);
  EXPECT_EQ(daily.seed, 946746051);
  // makeLevel leaves its own seed, 19 * 31 + 46051 = 46640, so the hash is copied in before whole
  // levels are compared.
  expected.seed = daily.seed;
  EXPECT_EQ(daily, expected);
  EXPECT_EQ(daily.moves, moveBudget(daily.solution, Audience::teen, 2));
}

TEST(DayKey, ParsesOnlyRealDates) {
  struct Case {
    const char* text;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it; 1900 is not.
  const Case cases[] = {
      {"2024-03-09", true},   {"2024-02-29", true},  {"2023-02-29", false}, {"2024-13-01", false},
      {"2024-00-10", false},  {"2024-04-31", false}, {"2024-3-09", false},  {"20240309", false},
      {"2024-03-09x", false}, {"abcd-ef-gh", false}, {"", false},           {"2000-02-29", true},
      {"1900-02-29", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseDayKey(c.text).has_value(), c.valid) << c.text;
}

TEST(DayKey, PreviousDayCrossesMonthAndYearEnds) {
  struct Case {
    const char* day;
    const char* before;
  };
  const Case cases[] = {
      {"2024-03-01", "2024-02-29"},
      {"2025-01-01", "2024-12-31"},
      {"2023-03-01", "2023-02-28"},
      {"2024-03-10", "2024-03-09"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dayKey(previousDay(*parseDayKey(c.day))), c.before);
}

}  // namespace
}  // namespace pellora
