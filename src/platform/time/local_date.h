// The local calendar date, as the player's clock and time zone give it.
#pragma once

#include <chrono>
#include <string>

namespace pellora {

// A calendar day in the local time zone: year, month 1 to 12, day 1 to 31.
struct LocalDay {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const LocalDay&) const = default;
};

// Today's local date as a day key, "YYYY-MM-DD".
[[nodiscard]] std::string localDayKey();

// The local calendar day that the moment `when` falls on.
[[nodiscard]] LocalDay localDayOf(std::chrono::system_clock::time_point when);

// The moment of the given local wall-clock time on a day (normalised like mktime: day 32 is the
// next month's first). Across a daylight-saving gap the zone's own rule picks the moment.
[[nodiscard]] std::chrono::system_clock::time_point localMoment(const LocalDay& day, int hour = 0,
                                                                int minute = 0);

}  // namespace pellora
