// Day keys: local calendar dates written "YYYY-MM-DD", used by the daily level, the streak,
// the daily gift and the seasons calendar.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 .. 12
  int day = 1;    // 1 .. days in the month
  bool operator==(const CivilDate&) const = default;
};

// A real calendar date in exactly the form YYYY-MM-DD; none otherwise.
[[nodiscard]] std::optional<CivilDate> parseDayKey(std::string_view text);

[[nodiscard]] std::string dayKey(const CivilDate& date);

// The day before, across month and year ends.
[[nodiscard]] CivilDate previousDay(const CivilDate& date);

}  // namespace pellora
