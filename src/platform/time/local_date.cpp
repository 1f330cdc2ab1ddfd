/*
 * Converts between moments and local calendar days, leaving the zone's rules to the C library.
 */
#include "platform/time/local_date.h"

#include <cstdio>
#include <ctime>

namespace pellora {
namespace {

std::tm localTm(std::time_t t) {
  std::tm local{};
#if defined(_WIN32)
  // The two platforms take these arguments in opposite order.
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

}  // namespace

std::string localDayKey() {
  const LocalDay today = localDayOf(std::chrono::system_clock::now());
  char text[48];
  // Zero padding makes four-digit years sort by date as plain text.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.year, today.month, today.day);
  return text;
}

LocalDay localDayOf(std::chrono::system_clock::time_point when) {
  const std::tm local = localTm(std::chrono::system_clock::to_time_t(when));
  // `std::tm` counts years from 1900 and months from 0: 124, 2, 1 becomes 2024, 3, 1.
  return LocalDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::chrono::system_clock::time_point localMoment(const LocalDay& day, int hour, int minute) {
  std::tm local{};
  local.tm_year = day.year - 1900;
  local.tm_mon = day.month - 1;
  local.tm_mday = day.day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;  // let the zone say whether daylight saving is in force
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace pellora
