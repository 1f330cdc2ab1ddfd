/*
 * Checks the local calendar day against the system clock and the conversion between days and
 * moments in both directions. The results hold in whatever time zone the machine is set to, since
 * no fixed offset is assumed.
 */
#include "platform/time/local_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "core/day_key.h"

namespace pellora {
namespace {

// Days since 1970-01-01 of a civil date.
long daysOf(const CivilDate& d) {
  using namespace std::chrono;
  // Counts from the epoch, so 1970-01-02 gives 1 and dates can be subtracted across month and year
  // ends.
  return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} /
                  day{static_cast<unsigned>(d.day)}}
      .time_since_epoch()
      .count();
}

TEST(LocalDate, IsARealDayKeyWithinADayOfUniversalTime) {
  const std::string key = localDayKey();
  const auto date = parseDayKey(key);
  ASSERT_TRUE(date.has_value()) << key;
  const long utcDays = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())
                           .time_since_epoch()
                           .count();
  EXPECT_LE(std::labs(daysOf(*date) - utcDays), 1) << key;  // time zones lie within a day of UTC
}

TEST(LocalDate, NoonOfADayFallsOnThatDayAndDaysRollOver) {
  for (const LocalDay day : {LocalDay{2027, 1, 1}, LocalDay{2028, 2, 29}, LocalDay{2027, 12, 31}})
    EXPECT_EQ(localDayOf(localMoment(day, 12)), day);
  // 2027 is no leap year, so 29 February rolls over to 1 March.
  EXPECT_EQ(localDayOf(localMoment({2027, 2, 29}, 12)), (LocalDay{2027, 3, 1}));
  const auto midnight = localMoment({2027, 6, 1});
  EXPECT_EQ(localDayOf(midnight), (LocalDay{2027, 6, 1}));
  // One second before midnight crosses a month end as well.
  EXPECT_EQ(localDayOf(midnight - std::chrono::seconds(1)), (LocalDay{2027, 5, 31}));
}

}  // namespace
}  // namespace pellora
