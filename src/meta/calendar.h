// The season calendar: day keys on the local clock, the window of a season on a day, the
// season in force and the next event. Every moment passed in is the hub's clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "meta/seasons_file.h"

namespace pellora::meta {

using TimePoint = std::chrono::system_clock::time_point;

// The local calendar day of `when`, "YYYY-MM-DD".
[[nodiscard]] std::string dayKey(TimePoint when);

// Noon on the local calendar day `key` ("YYYY-MM-DD"); none when the text is not a real date.
[[nodiscard]] std::optional<TimePoint> localNoon(std::string_view key);

// Days from `start` to `end`, both included, counted between their local midnights and
// rounded, so a daylight-saving change does not shift it; 0 when a key is not "YYYY-MM-DD".
[[nodiscard]] int dayCount(std::string_view start, std::string_view end);

// The season's window that holds the day `day`: from its `dates` (first pair in list order)
// when it has them, else from `from`/`to` in the day's year (wrapping the year's end when
// `from` > `to`). None when no usable window holds the day.
[[nodiscard]] std::optional<DateRange> seasonWindow(const Season& season, std::string_view day);

// The season in force with what is derived from its window.
struct CurrentSeason : Season {
  std::string key;    // "{id}-{year of the window's first day}", e.g. "winter-2026"
  std::string start;  // first day of the window
  std::string end;    // last day of the window
  int days = 0;       // the window's length, both ends included
  int daysLeft = 0;   // days from today to `end`, both included, at least 1
};

// The first event in file order with a window on today's date, else the first base season;
// none when neither has one.
[[nodiscard]] std::optional<CurrentSeason> currentSeason(const SeasonsFile& file, TimePoint now);

struct NextEvent {
  Season season;
  int inDays = 0;  // 1 to 120
};

// The first event whose window starts on one of the next 120 days (the day of now + n × 24 h,
// n = 1 … 120, earliest first); none when none starts in that time.
[[nodiscard]] std::optional<NextEvent> nextEvent(const SeasonsFile& file, TimePoint now);

}  // namespace pellora::meta
