/*
 * Converts between day key texts and CivilDate, leaving calendar rules such as month lengths and
 * leap years to std::chrono through toYmd.
 */
#include "core/day_key.h"

#include <chrono>
#include <cstdio>

namespace pellora {
namespace {

std::chrono::year_month_day toYmd(const CivilDate& d) {
  return std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
         std::chrono::day{static_cast<unsigned>(d.day)};
}

}  // namespace

std::optional<CivilDate> parseDayKey(std::string_view text) {
  // Checked first, so the fixed positions read below lie inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int fields[3] = {};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (int i = 0; i < lengths[f]; ++i) {
      const char c = text[starts[f] + i];
      if (c < '0' || c > '9') return std::nullopt;
      fields[f] = fields[f] * 10 + (c - '0');
    }
  }
  CivilDate date{fields[0], fields[1], fields[2]};
  // Digits alone are not enough: 2023-02-29 passes the loop and is refused here.
  if (!toYmd(date).ok()) return std::nullopt;
  return date;
}

std::string dayKey(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Subtracts on a count of days, so 2024-03-01 becomes 2024-02-29; the date passed must be a real
// one.
CivilDate previousDay(const CivilDate& date) {
  const std::chrono::year_month_day before{std::chrono::sys_days{toYmd(date)} -
                                           std::chrono::days{1}};
  return CivilDate{static_cast<int>(before.year()), static_cast<int>(unsigned(before.month())),
                   static_cast<int>(unsigned(before.day()))};
}

}  // namespace pellora
