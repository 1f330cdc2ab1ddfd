/*
 * Checks which season is current on a given day, how long its window runs, which event comes next,
 * and the day counting beneath these answers. Days are written as text and pass through noon() to
 * become local points in time, so the process' time zone takes part in the results. The large
 * table runs against the built-in seasons file and has to change along with it, while the smaller
 * tests build their own files with season(). Tests about clock changes must set the zone before
 * their first call to noon().
 */
#include "meta/calendar.h"

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "zone.h"

namespace pellora::meta {
namespace {

using testing_support::caseName;
using testing_support::NamedBy;

using testing::ScopedTimeZone;

// A value-returning function cannot use a fatal assertion, so a bad date is recorded as a failure
// and the default TimePoint lets the test run on.
TimePoint noon(const std::string& day) {
  const auto t = localNoon(day);
  EXPECT_TRUE(t.has_value()) << day;
  return t.value_or(TimePoint{});
}

// One day and the answers expected on it. With an empty name, the key, start, end and both day
// counts are not compared; with an empty next, inDays is not.
struct CalendarRow {
  const char* day;
  const char* name;  // "" when no season is current
  const char* key;
  const char* start;
  const char* end;
  // Counts both ends: 2026-09-01 to 2026-11-30 is 30 + 31 + 30 = 91.
  int days;
  // Counts the day itself, so it equals days on the first day of the window and is 1 on the last.
  int daysLeft;
  const char* next;  // "" when no event starts within 120 days
  // Does not count the day itself: from 2026-11-28 to 2026-12-30 is 2 + 30 = 32.
  int inDays;
};

class BuiltinCalendar : public ::testing::TestWithParam<CalendarRow> {};

TEST_P(BuiltinCalendar, GivesTheSeasonItsWindowAndTheNextEvent) {
  const CalendarRow& row = GetParam();
  const SeasonsFile& file = builtinSeasonsFile();
  const auto current = currentSeason(file, noon(row.day));
  if (std::string(row.name).empty()) {
    // The message is evaluated on failure alone, when there is a season to read the key from.
    EXPECT_FALSE(current.has_value()) << current->key;
  } else {
    // Stops the test before the empty optional is read; the check of the next event is then
    // skipped too.
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->name, row.name);
    EXPECT_EQ(current->key, row.key);
    EXPECT_EQ(current->start, row.start);
    EXPECT_EQ(current->end, row.end);
    EXPECT_EQ(current->days, row.days);
    EXPECT_EQ(current->daysLeft, row.daysLeft);
  }
  // Looked up apart from the current season, so a day without one may still have a next event, and
  // a day inside an event names a later one.
  const auto next = nextEvent(file, noon(row.day));
  if (std::string(row.next).empty()) {
    EXPECT_FALSE(next.has_value()) << next->season.name << " in " << next->inDays;
  } else {
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->season.name, row.next);
    EXPECT_EQ(next->inDays, row.inDays);
  }
}

// The rows cover first and last days, turns of the year and leap days. Winter ends on 02-28, so a
// 29 February lies outside it: in 2028 Eid al-Fitr covers that day, in 2032 nothing does.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, BuiltinCalendar,
    ::testing::Values(
        CalendarRow{"2026-11-28", "Autumn", "autumn-2026", "2026-09-01", "2026-11-30", 91, 3,
                    "New Year", 32},
        CalendarRow{"2026-12-15", "Winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 76,
                    "New Year", 15},
        CalendarRow{"2027-01-03", "New Year", "newyear-2026", "2026-12-30", "2027-01-06", 8, 4,
                    "Ramadan", 36},
        CalendarRow{"2027-02-20", "Ramadan", "ramadan-2027", "2027-02-08", "2027-03-08", 29, 17,
                    "Eid al-Fitr", 17},
        CalendarRow{"2027-03-10", "Eid al-Fitr", "eid-2027", "2027-03-09", "2027-03-14", 6, 5,
                    "Eid al-Adha", 66},
        CalendarRow{"2027-05-19", "Eid al-Adha", "eidadha-2027", "2027-05-15", "2027-05-19", 5, 1,
                    "", 0},
        CalendarRow{"2027-06-01", "Summer", "summer-2027", "2027-06-01", "2027-08-31", 92, 92, "",
                    0},
        CalendarRow{"2027-10-25", "Halloween", "halloween-2027", "2027-10-20", "2027-11-02", 14, 9,
                    "New Year", 66},
        CalendarRow{"2027-12-31", "New Year", "newyear-2027", "2027-12-30", "2028-01-06", 8, 7,
                    "Ramadan", 28},
        CalendarRow{"2028-02-29", "Eid al-Fitr", "eid-2028", "2028-02-26", "2028-03-02", 6, 3,
                    "Eid al-Adha", 65},
        CalendarRow{"2032-02-29", "", "", "", "", 0, 0, "", 0},
        // The winter key stays that of the window's first year after the new year begins.
        CalendarRow{"2026-02-28", "Winter", "winter-2025", "2025-12-01", "2026-02-28", 90, 1, "",
                    0},
        // An event starting today is not the next event; the day before, it is one day away.
        CalendarRow{"2026-12-29", "Winter", "winter-2026", "2026-12-01", "2027-02-28", 90, 62,
                    "New Year", 1},
        CalendarRow{"2026-12-30", "New Year", "newyear-2026", "2026-12-30", "2027-01-06", 8, 8,
                    "Ramadan", 40}),
    NamedBy<&CalendarRow::day>{});

// Builds a season with a yearly window given as month and day. The id doubles as the name, and
// dates stays unset, because a list there would override from and to.
Season season(std::string id, std::string kind, std::string from, std::string to) {
  Season s;
  s.id = id;
  s.name = id;
  s.kind = std::move(kind);
  s.from = std::move(from);
  s.to = std::move(to);
  s.palette.base = "#123456";
  return s;
}

TEST(CurrentSeason, AnEventWinsOverTheBaseSeasonListedBeforeIt) {
  SeasonsFile file;
  file.seasons = {season("base-a", "base", "01-01", "12-31"),
                  season("party", "event", "06-10", "06-12")};
  // Both windows hold 06-11, and the event wins though it is listed second. It ends on 06-12, so
  // the base season is back on 06-13.
  EXPECT_EQ(currentSeason(file, noon("2027-06-11"))->id, "party");
  EXPECT_EQ(currentSeason(file, noon("2027-06-13"))->id, "base-a");
}

TEST(CurrentSeason, FirstInFileOrderWinsAmongEventsAndAmongBaseSeasons) {
  SeasonsFile file;
  file.seasons = {
      season("base-a", "base", "01-01", "12-31"), season("base-b", "base", "01-01", "12-31"),
      season("party-a", "event", "06-01", "06-30"), season("party-b", "event", "06-01", "06-30")};
  // All four windows hold this day, so kind decides first and file order second. In July the
  // events are over and the order of the base seasons decides.
  EXPECT_EQ(currentSeason(file, noon("2027-06-11"))->id, "party-a");
  EXPECT_EQ(currentSeason(file, noon("2027-07-11"))->id, "base-a");
}

TEST(CurrentSeason, OtherKindsAndSeasonsWithoutAUsableWindowAreNeverCurrent) {
  SeasonsFile file;
  Season noWindow = season("nowhere", "event", "", "");
  // Makes the start absent rather than an empty string, a different case from the unreadable text
  // below.
  noWindow.from.reset();
  Season badText = season("garbled", "event", "June", "July");
  // The festival's window covers the whole year, so its kind alone keeps it from being current.
  file.seasons = {season("fest", "festival", "01-01", "12-31"), noWindow, badText};
  EXPECT_FALSE(currentSeason(file, noon("2027-06-11")).has_value());
  EXPECT_FALSE(nextEvent(file, noon("2027-06-11")).has_value());
}

TEST(CurrentSeason, AnEmptyFileHasNoSeasonAndNoNextEvent) {
  // An empty list of seasons is a valid file: parsing succeeds and the lookups find nothing.
  const auto file = parseSeasonsFile(R"({"v": 1, "updated": "2030-01-01", "seasons": []})");
  ASSERT_TRUE(file.has_value());
  EXPECT_FALSE(currentSeason(*file, noon("2027-06-11")).has_value());
  EXPECT_FALSE(nextEvent(*file, noon("2027-06-11")).has_value());
}

TEST(SeasonWindow, DatesAreTakenInListOrderAndOverrideTheYearlyWindow) {
  Season s = season("moving", "event", "01-01", "12-31");
  // The ranges overlap from 03-05 to 03-10, so 03-07 lies in both and must give the first, while
  // 03-15 lies in the second alone.
  s.dates = std::vector<DateRange>{{"2027-03-01", "2027-03-10"}, {"2027-03-05", "2027-03-20"}};
  EXPECT_EQ(seasonWindow(s, "2027-03-07"), (DateRange{"2027-03-01", "2027-03-10"}));
  EXPECT_EQ(seasonWindow(s, "2027-03-15"), (DateRange{"2027-03-05", "2027-03-20"}));
  EXPECT_FALSE(seasonWindow(s, "2027-06-01").has_value());  // from/to are not used
  // An empty list still overrides: 03-07 is inside 01-01 to 12-31, yet there is no window.
  s.dates = std::vector<DateRange>{};
  EXPECT_FALSE(seasonWindow(s, "2027-03-07").has_value());
}

// A start later in the year than the end means the window crosses the new year. A January day must
// therefore look back to the previous November for its start. The last day still belongs to the
// window; the day after it and the day before the start do not.
TEST(SeasonWindow, AWindowPastTheYearsEndBelongsToTheYearItStarts) {
  const Season s = season("cold", "base", "11-15", "02-10");
  EXPECT_EQ(seasonWindow(s, "2027-12-01"), (DateRange{"2027-11-15", "2028-02-10"}));
  EXPECT_EQ(seasonWindow(s, "2028-01-20"), (DateRange{"2027-11-15", "2028-02-10"}));
  EXPECT_EQ(seasonWindow(s, "2028-02-10"), (DateRange{"2027-11-15", "2028-02-10"}));
  EXPECT_FALSE(seasonWindow(s, "2028-02-11").has_value());
  EXPECT_FALSE(seasonWindow(s, "2027-11-14").has_value());
}

TEST(DayCount, CountsBothEnds) {
  EXPECT_EQ(dayCount("2027-05-19", "2027-05-19"), 1);
  // 31 + 31 + 28 = 90.
  EXPECT_EQ(dayCount("2026-12-01", "2027-02-28"), 90);
  EXPECT_EQ(dayCount("2028-02-01", "2028-03-01"), 30);  // a leap year
  // A reversed range gives 0, and so does text that is not a date.
  EXPECT_EQ(dayCount("2027-05-20", "2027-05-19"), 0);
  EXPECT_EQ(dayCount("someday", "2027-05-19"), 0);
}

// POSIX offsets count westwards, so CET-1 is one hour ahead of UTC and EST5 five hours behind.
struct ZoneCase {
  const char* zone;  // POSIX rule, so no time zone database is needed
  const char* start;
  const char* end;
  int days;
};

class DayCountAcrossClockChanges : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DayCountAcrossClockChanges, IsNotShiftedByTheHourGainedOrLost) {
  const ZoneCase& c = GetParam();
#if defined(_WIN32)
  // Leaves the test here, so nothing below runs on Windows.
  GTEST_SKIP() << "the C runtime there reads no POSIX daylight-saving rules from TZ";
#endif
  const ScopedTimeZone zone(c.zone);
  // From 2027-03-27 to 2027-03-29 in Central Europe is 47 hours, not 48. Dividing by 24 and
  // dropping the rest would give 1 day apart and a count of 2 instead of 3.
  EXPECT_EQ(dayCount(c.start, c.end), c.days);
  // The calendar still agrees: a window across the change keeps its length and key.
  SeasonsFile file;
  file.seasons = {
      season("span", "base", std::string(c.start).substr(5), std::string(c.end).substr(5))};
  // Asked on the window's last day, which is why one day is left.
  const auto current = currentSeason(file, noon(c.end));
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->days, c.days);
  EXPECT_EQ(current->daysLeft, 1);
  EXPECT_EQ(dayKey(noon(c.end)), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DayCountAcrossClockChanges,
    ::testing::Values(
        // Central Europe: spring forward on 2027-03-28, fall back on 2027-10-31.
        ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", "2027-03-27", "2027-03-29", 3},
        ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", "2027-03-01", "2027-04-30", 61},
        ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", "2027-10-30", "2027-11-01", 3},
        // New York: spring forward on 2027-03-14, fall back on 2027-11-07.
        ZoneCase{"EST5EDT,M3.2.0,M11.1.0", "2027-03-13", "2027-03-15", 3},
        ZoneCase{"EST5EDT,M3.2.0,M11.1.0", "2027-09-01", "2027-11-30", 91},
        // Lord Howe moves by half an hour; Sydney's change falls in its southern autumn.
        ZoneCase{"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "2027-04-03", "2027-04-05", 3},
        ZoneCase{"AEST-10AEDT,M10.1.0,M4.1.0/3", "2027-10-02", "2027-10-04", 3}),
    [](const auto& info) {
      // The same zone appears in several rows, so the start date is added to keep the test names
      // unique.
      return caseName(info.param.zone) + "From" + caseName(info.param.start);
    });

TEST(NextEvent, CountsDaysOnTheLocalClockAcrossAClockChange) {
#if defined(_WIN32)
  GTEST_SKIP() << "the C runtime there reads no POSIX daylight-saving rules from TZ";
#endif
  const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  SeasonsFile file;
  file.seasons = {season("party", "event", "04-02", "04-03")};
  const auto next = nextEvent(file, noon("2027-03-20"));
  ASSERT_TRUE(next.has_value());
  // 11 days remain in March and 2 follow in April. The hour lost on 03-28 leaves 311 hours, which
  // must still count as 13 days, not 12.
  EXPECT_EQ(next->inDays, 13);
}

TEST(LocalNoon, RefusesTextThatIsNotARealDate) {
  // 2027 is not a leap year, so the text has the right form but names no day. The next line has a
  // two-digit year, and the last one takes a real leap day there and back.
  EXPECT_FALSE(localNoon("2027-02-29").has_value());
  EXPECT_FALSE(localNoon("27-02-01").has_value());
  EXPECT_EQ(dayKey(*localNoon("2028-02-29")), "2028-02-29");
}

}  // namespace
}  // namespace pellora::meta
