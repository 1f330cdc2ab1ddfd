/*
 * Finds the season in force and the next event by comparing dates as text. Days are zero-padded
 * "YYYY-MM-DD" or "MM-DD", so text order is date order, provided the shape was checked first.
 * seasonWindow is the core: it picks listed dates or a yearly pair and returns the window around a
 * day. currentSeason asks it about today and lets derive add the key and day counts, while
 * nextEvent asks it about each coming day in turn.
 */
#include "meta/calendar.h"

#include <cmath>
#include <cstdio>

#include "core/day_key.h"
#include "platform/time/local_date.h"

namespace pellora::meta {
namespace {

// Does not check the length; the shape tests compare size() first and rely on && to stop before
// reading past the end.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int number(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

// "YYYY-MM-DD" in shape (digits and dashes); the day itself may roll over, like 02-29 of a
// year that has none.
bool dayKeyShape(std::string_view text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && digitsAt(text, 0, 4) &&
         digitsAt(text, 5, 2) && digitsAt(text, 8, 2);
}

// "MM-DD" in shape.
bool monthDayShape(std::string_view text) {
  return text.size() == 5 && text[2] == '-' && digitsAt(text, 0, 2) && digitsAt(text, 3, 2);
}

std::string yearPrefixed(int year, std::string_view monthDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-", year);
  return text + std::string(monthDay);
}

std::optional<DateRange> explicitWindow(const std::vector<DateRange>& dates, std::string_view day) {
  for (const DateRange& range : dates)
    if (dayKeyShape(range.start) && dayKeyShape(range.end) && range.start <= day &&
        day <= range.end)
      return range;
  return std::nullopt;
}

std::optional<DateRange> yearlyWindow(std::string_view from, std::string_view to,
                                      std::string_view day) {
  if (!monthDayShape(from) || !monthDayShape(to)) return std::nullopt;
  const int year = number(day, 0, 4);
  const std::string_view md = day.substr(5);
  if (from <= to) {
    if (from <= md && md <= to) return DateRange{yearPrefixed(year, from), yearPrefixed(year, to)};
    return std::nullopt;
  }
  // A wrapping window belongs to two years. For 12-30 to 01-06, the day 2026-12-31 matches here
  // and 2027-01-03 matches the next line, and both give 2026-12-30 to 2027-01-06.
  if (md >= from) return DateRange{yearPrefixed(year, from), yearPrefixed(year + 1, to)};
  if (md <= to) return DateRange{yearPrefixed(year - 1, from), yearPrefixed(year, to)};
  return std::nullopt;
}

CurrentSeason derive(const Season& season, const DateRange& window, std::string_view today) {
  CurrentSeason current;
  static_cast<Season&>(current) = season;
  // The year is that of the first day, so the key stays the same when a window crosses New Year:
  // winter in February 2027 is still winter-2026.
  current.key = season.id + "-" + window.start.substr(0, 4);
  current.start = window.start;
  current.end = window.end;
  current.days = dayCount(window.start, window.end);
  current.daysLeft = std::max(1, dayCount(today, window.end));
  return current;
}

}  // namespace

std::string dayKey(TimePoint when) {
  const LocalDay day = localDayOf(when);
  return pellora::dayKey(CivilDate{day.year, day.month, day.day});
}

std::optional<TimePoint> localNoon(std::string_view key) {
  const auto date = parseDayKey(key);
  if (!date) return std::nullopt;
  return localMoment(LocalDay{date->year, date->month, date->day}, 12);
}

int dayCount(std::string_view start, std::string_view end) {
  if (!dayKeyShape(start) || !dayKeyShape(end)) return 0;
  const auto midnight = [](std::string_view key) {
    return localMoment(LocalDay{number(key, 0, 4), number(key, 5, 2), number(key, 8, 2)});
  };
  // Across a spring clock change, two days apart is only 47 hours, or 1.96 days; rounding gives 2,
  // and counting both ends gives 3.
  const double ms =
      std::chrono::duration<double, std::milli>(midnight(end) - midnight(start)).count();
  return static_cast<int>(std::lround(ms / 86'400'000.0)) + 1;
}

std::optional<DateRange> seasonWindow(const Season& season, std::string_view day) {
  if (!dayKeyShape(day)) return std::nullopt;
  // A dates list decides alone, even when it is empty or has no match; from and to are then not
  // consulted.
  if (season.dates) return explicitWindow(*season.dates, day);
  if (!season.from || !season.to) return std::nullopt;
  return yearlyWindow(*season.from, *season.to, day);
}

std::optional<CurrentSeason> currentSeason(const SeasonsFile& file, TimePoint now) {
  const std::string today = dayKey(now);
  // Two passes over the whole list let an event win over a base season wherever each stands in the
  // file.
  for (const char* kind : {"event", "base"})
    for (const Season& season : file.seasons)
      if (season.kind == kind)
        if (const auto window = seasonWindow(season, today)) return derive(season, *window, today);
  return std::nullopt;
}

std::optional<NextEvent> nextEvent(const SeasonsFile& file, TimePoint now) {
  for (int n = 1; n <= 120; ++n) {
    const std::string day = dayKey(now + std::chrono::hours(24 * n));
    for (const Season& season : file.seasons) {
      if (season.kind != "event") continue;
      const auto window = seasonWindow(season, day);
      // Only a window's first day counts, so an event already running is not reported as next.
      // From 2026-11-28 the built-in file gives New Year with n = 32.
      if (window && window->start == day) return NextEvent{season, n};
    }
  }
  return std::nullopt;
}

}  // namespace pellora::meta
