/*
 * Feeds finished games to recordResult and checks the three ways their effects come out: the
 * changed save record, the returned award texts and the points passed to a callback. A typical
 * test takes a default record, overwrites the fields its case needs, records one or more results
 * and reads the fields back, sometimes after a serialize and load round trip. Results build on
 * each other within one record, so the order of calls matters there. Other tests pin which level a
 * look or a date yields, and how spending boosters stops at zero.
 */
#include "game/progress/progression.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/level_generator.h"

namespace pellora {
namespace {

// Keeps the points handed out, in call order, so a test can check both the amounts and the number
// of calls. The sink captures this object's address, so the recorder must outlive the function it
// returns.
struct Recorder {
  std::vector<int> handed;
  SeasonPoints sink() {
    return [this](int p) { handed.push_back(p); };
  }
};

// The starting values the expectations count from: top 1, no stars, 5 undo and 2 tube.
SaveRecord fresh() {
  return SaveRecord::defaults(boosters());
}

TEST(Progression, LevelForUsesTheLooksAudienceAndSalt) {
  EXPECT_EQ(levelFor(1, resolveLook("sort")).seed, 152);
  EXPECT_EQ(levelFor(1, resolveLook("balls")).solution, 12);
  EXPECT_EQ(levelFor(1, resolveLook("potion")), makeLevel(1, Audience::adult, 141, 0));
}

TEST(Progression, DailyLevelDependsOnTheDateAndAudienceOnly) {
  const Level daily = dailyLevelFor("2024-03-09", resolveLook("sort"));
  EXPECT_EQ(daily.seed, 946746051);
  // makeLevel is given 46051, while the finished daily level carries 946746051 as its seed. The
  // seed is therefore replaced before the two levels are compared whole.
  Level expected = makeLevel(19, Audience::teen, 46051, 2);
  expected.seed = 946746051;
  EXPECT_EQ(daily, expected);
}

TEST(Progression, FirstWinOfLevelOne) {
  SaveRecord r = fresh();
  Recorder rec;
  // The result lists level, daily flag, stars and score. Points come to the stars plus two: 2
  // stars hand over 4 here, 1 star hands over 3 in the replay test and 3 stars hand over 5 in the
  // daily one.
  const auto awards = recordResult(r, {1, false, 2, 1900}, "2024-03-09", boosters(), rec.sink());
  EXPECT_TRUE(awards.empty());
  EXPECT_EQ(r.stars, "2");
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.best.at(1), 1900);
  EXPECT_EQ(rec.handed, std::vector<int>{4});
}

TEST(Progression, BoosterAwardsOnTheTopLevel) {
  struct Case {
    int top;
    int level;
    std::vector<std::string> awards;
    int undo;
    int tube;
    int newTop;
  };
  // In these rows a win at the top earns an undo when the level divides by 3 and a tube when it
  // divides by 10, so 30 earns both. Level 30 under a top of 31 earns neither, which keeps replays
  // from being farmed.
  const Case cases[] = {
      {30, 30, {"+1 \u21A9\uFE0F", "+1 \U0001F9EA"}, 6, 3, 31},
      {9, 9, {"+1 \u21A9\uFE0F"}, 6, 2, 10},
      {10, 10, {"+1 \U0001F9EA"}, 5, 3, 11},
      {10, 9, {}, 5, 2, 10},  // a replay just below the top earns nothing
      {31, 30, {}, 5, 2, 31},
      {11, 11, {}, 5, 2, 12},
  };
  for (const Case& c : cases) {
    SaveRecord r = fresh();
    r.top = c.top;
    // The empty braces stand in for the points callback: recording must work with nobody
    // listening.
    const auto awards = recordResult(r, {c.level, false, 3, 2000}, "2024-03-09", boosters(), {});
    EXPECT_EQ(awards, c.awards) << c.level;
    EXPECT_EQ(r.boosterCount("undo"), c.undo) << c.level;
    EXPECT_EQ(r.boosterCount("tube"), c.tube) << c.level;
    EXPECT_EQ(r.top, c.newTop) << c.level;
  }
}

TEST(Progression, ReplayKeepsTheBetterStarsAndScore) {
  SaveRecord r = fresh();
  r.top = 6;
  // One digit per level, level 1 first, so level 2 already holds 3 stars.
  r.stars = "33";
  r.best[2] = 2500;
  Recorder rec;
  const auto awards = recordResult(r, {2, false, 1, 1200}, "2024-03-09", boosters(), rec.sink());
  EXPECT_TRUE(awards.empty());
  EXPECT_EQ(r.stars, "33");
  EXPECT_EQ(r.best.at(2), 2500);
  EXPECT_EQ(r.top, 6);
  // Points are handed over even though the replay improved neither stars nor score.
  EXPECT_EQ(rec.handed, std::vector<int>{3});

  recordResult(r, {5, false, 2, 1800}, "2024-03-09", boosters(), rec.sink());
  EXPECT_EQ(r.stars, "33002");  // padded with zeros up to the level
  EXPECT_EQ(r.top, 6);          // 5 is below the top: no advance
}

TEST(Progression, DailyStreak) {
  struct Case {
    const char* last;
    int streak;
    const char* today;
    int newStreak;
  };
  const Case cases[] = {
      {"2024-03-08", 3, "2024-03-09", 4},   // consecutive days
      {"2024-03-07", 3, "2024-03-09", 1},   // a missed day
      {"2024-02-29", 2, "2024-03-01", 3},   // across a leap-year month end
      {"2024-12-31", 9, "2025-01-01", 10},  // across the year end
      {"", 0, "2024-03-09", 1},
      {"2024-03-09", 5, "2024-03-09", 5},  // a second win on the same day
  };
  for (const Case& c : cases) {
    SaveRecord r = fresh();
    r.daily.last = c.last;
    r.daily.streak = c.streak;
    Recorder rec;
    const auto awards = recordResult(r, {0, true, 3, 2000}, c.today, boosters(), rec.sink());
    EXPECT_TRUE(awards.empty());
    EXPECT_EQ(r.daily.streak, c.newStreak) << c.today;
    EXPECT_EQ(r.daily.last, c.today);
    // The same-day repeat hands over its points too, though its streak stays at 5.
    EXPECT_EQ(rec.handed, std::vector<int>{5});
    // A daily result carries level 0 and must leave the numbered levels' top and stars alone.
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.stars, "");
  }
}

TEST(Progression, DailyBestBelongsToItsDay) {
  SaveRecord r = fresh();
  recordResult(r, {0, true, 2, 2100}, "2024-03-09", boosters(), {});
  recordResult(r, {0, true, 1, 1500}, "2024-03-09", boosters(), {});
  EXPECT_EQ(r.daily.best, 2100);
  EXPECT_EQ(r.daily.bestDay, "2024-03-09");
  // A new day drops the old best, so the lower 1500 replaces 2100. The streak goes 1, 1, 2 over
  // the three wins.
  recordResult(r, {0, true, 1, 1500}, "2024-03-10", boosters(), {});
  EXPECT_EQ(r.daily.best, 1500);
  EXPECT_EQ(r.daily.bestDay, "2024-03-10");
  EXPECT_EQ(r.daily.streak, 2);
}

// Counts that stand at their limit stay there; the top stops at the last level there is.
TEST(Progression, CountsAtTheirLimitsSaturate) {
  constexpr int kMost = std::numeric_limits<int>::max();
  struct Case {
    int top;
    int level;
    int newTop;
    std::vector<std::string> awards;
  };
  const Case cases[] = {
      {kTopLimit - 3, kTopLimit - 3, kTopLimit - 2, {}},
      {kTopLimit - 1, kTopLimit - 1, kTopLimit, {"+1 \u21A9\uFE0F"}},  // 999999999 = 3 k
      {kTopLimit, kTopLimit, kTopLimit, {}},  // the last level: the top stays, no award
      {kTopLimit - 10, kTopLimit - 10, kTopLimit - 9, {"+1 \u21A9\uFE0F", "+1 \U0001F9EA"}},
  };
  for (const Case& c : cases) {
    SaveRecord r = fresh();
    r.top = c.top;
    r.setBoosterCount("undo", kMost);
    // One below the limit leaves room for exactly one award: the row that earns a tube ends at the
    // limit, the others stay one short. Undo is already full, yet its award text is still
    // returned.
    r.setBoosterCount("tube", kMost - 1);
    EXPECT_EQ(recordResult(r, {c.level, false, 3, 2000}, "2024-03-09", boosters(), {}), c.awards)
        << c.level;
    EXPECT_EQ(r.top, c.newTop) << c.level;
    EXPECT_EQ(r.boosterCount("undo"), kMost) << c.level;
    EXPECT_GE(r.boosterCount("tube"), kMost - 1) << c.level;
    // Stars of levels this far up are not kept: the text never grows to a billion digits.
    EXPECT_TRUE(r.stars.empty()) << c.level;
    EXPECT_EQ(r.best.at(c.level), 2000) << c.level;
  }

  SaveRecord r = fresh();
  // The last win is the day before, so this one would extend the streak and overflow a plain
  // increment.
  r.daily = {"2024-03-08", kMost, 0, "", {}};
  recordResult(r, {0, true, 3, 900}, "2024-03-09", boosters(), {});
  EXPECT_EQ(r.daily.streak, kMost);

  // Subtracting one from the smallest int would overflow; after spending, the count must read 0.
  r.setBoosterCount("undo", std::numeric_limits<int>::min());
  spendBooster(r, "undo");
  EXPECT_EQ(r.boosterCount("undo"), 0);
}

// A stored top past the limit is read as the limit; winning it keeps every level open.
TEST(Progression, AStoredTopAtTheEndOfIntSurvivesAWinAndAReload) {
  for (const char* stored : {R"({"top":2147483647})", R"({"top":1000000001})"}) {
    SaveRecord r = SaveRecord::load(stored, boosters());
    ASSERT_EQ(r.top, kTopLimit) << stored;
    recordResult(r, {r.top, false, 2, 100}, "2024-03-09", boosters(), {});
    const SaveRecord again = SaveRecord::load(r.serialize(), boosters());
    EXPECT_EQ(again.top, kTopLimit) << stored;
  }
  // One below the limit, the win moves the top onto the limit itself, which must load back
  // unchanged.
  SaveRecord r = SaveRecord::load(R"({"top":999999999})", boosters());
  recordResult(r, {999'999'999, false, 2, 100}, "2024-03-09", boosters(), {});
  EXPECT_EQ(SaveRecord::load(r.serialize(), boosters()).top, kTopLimit);
}

TEST(Progression, StarsAreKeptUpToTheirLastLevel) {
  SaveRecord r = fresh();
  r.top = kStarredLevels + 5;
  recordResult(r, {kStarredLevels, false, 3, 100}, "2024-03-09", boosters(), {});
  // The levels before it are padded with zeros, so the text is exactly full and the total is just
  // these 3 stars.
  ASSERT_EQ(r.stars.size(), static_cast<std::size_t>(kStarredLevels));
  EXPECT_EQ(r.starsOf(kStarredLevels), 3);
  EXPECT_EQ(r.totalStars(), 3);
  // One level further the text must not grow, and that level's stars read as 0.
  recordResult(r, {kStarredLevels + 1, false, 3, 100}, "2024-03-09", boosters(), {});
  EXPECT_EQ(r.stars.size(), static_cast<std::size_t>(kStarredLevels));
  EXPECT_EQ(r.starsOf(kStarredLevels + 1), 0);
}

TEST(Progression, SpendingNeverGoesBelowZero) {
  SaveRecord r = fresh();
  spendBooster(r, "tube");
  EXPECT_EQ(r.boosterCount("tube"), 1);
  spendBooster(r, "tube");
  // The third spend finds the count already at 0: 2, 1, 0, 0.
  spendBooster(r, "tube");
  EXPECT_EQ(r.boosterCount("tube"), 0);
  EXPECT_EQ(r.boosterCount("undo"), 5);
}

}  // namespace
}  // namespace pellora
