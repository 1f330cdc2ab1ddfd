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

}  // namespace
}  // namespace pellora
