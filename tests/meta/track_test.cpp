/*
 * Checks the reward track of a season and the points that move a player along it. buildTrack turns
 * a season and the game's slots into ten tiers, each with a threshold, a free reward and sometimes
 * a premium one. awardSeasonPoints adds points to the store under the season's key and returns a
 * toast text only when an award makes new rewards claimable. claimDailyGift goes through the same
 * points, so a gift can also bring that text. Season and track are passed separately and have to
 * belong together.
 */
#include "meta/track.h"

#include <gtest/gtest.h>

#include "config/level_points.h"
#include "meta/season_points.h"
#include "platform/store/key_value_store.h"

namespace pellora::meta {
namespace {

CurrentSeason seasonOf(const std::string& id, const std::string& name, int days) {
  CurrentSeason s;
  s.id = id;
  s.name = name;
  // The store keeps points under this key, not under the id, so tests look up "winter-2027" and
  // not "winter".
  s.key = id + "-2027";
  s.days = days;
  return s;
}

std::vector<long long> thresholds(const Track& track) {
  std::vector<long long> pts;
  for (const RewardTier& tier : track)
    pts.push_back(tier.pts);
  return pts;
}

struct ThresholdCase {
  int days;
  std::vector<long long> pts;
};

class TrackThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(TrackThresholds, ScaleWithTheSeasonsLength) {
  const auto& c = GetParam();
  EXPECT_EQ(thresholds(buildTrack(seasonOf("s1", "S", c.days), gameSlots())), c.pts)
      << c.days << " days";
}

// The expected numbers follow days / 45, held between a quarter and one, times the full thresholds
// and rounded to the nearest whole. For 29 days the second tier is 25 * 29 / 45 = 16.1, so 16; for
// 14 days it is 7.8, so 8. From 8 days down the quarter applies: 10 becomes 2.5 and rounds up to
// 3. Even a length of 0 therefore keeps thresholds above zero.
INSTANTIATE_TEST_SUITE_P(
    Lengths, TrackThresholds,
    ::testing::Values(ThresholdCase{90, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}},
                      ThresholdCase{45, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}},
                      ThresholdCase{29, {6, 16, 29, 45, 64, 87, 113, 142, 174, 213}},
                      ThresholdCase{14, {3, 8, 14, 22, 31, 42, 54, 68, 84, 103}},
                      ThresholdCase{8, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
                      ThresholdCase{6, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
                      ThresholdCase{5, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
                      ThresholdCase{0, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}}),
    [](const auto& info) { return std::to_string(info.param.days) + "days"; });

TEST(Track, HoldsTheSeasonsRewards) {
  const Track track = buildTrack(seasonOf("winter", "Winter", 90), gameSlots());
  ASSERT_EQ(track.size(), 10u);
  const std::vector<Reward> free{Reward::ofGems(20),
                                 Reward::ofGems(20),
                                 Reward::ofItem("winter-board"),
                                 Reward::ofGems(30),
                                 Reward::ofGems(40),
                                 Reward::ofItem("fx-winter"),
                                 Reward::ofGems(40),
                                 Reward::ofGems(70),
                                 Reward::ofGems(60),
                                 Reward::ofItem("winter-sparkle")};
  // Laid out in pairs: the odd tiers have no premium reward and the even ones do, which makes five
  // in all. Item ids are built from the season's id.
  const std::vector<std::optional<Reward>> premium{
      std::nullopt, Reward::ofItem("winter-board-deluxe"),
      std::nullopt, Reward::ofGems(80),
      std::nullopt, Reward::ofGems(100),
      std::nullopt, Reward::ofItem("winter-sparkle-deluxe"),
      std::nullopt, Reward::ofItem("fx-winter-gold")};
  for (std::size_t i = 0; i < track.size(); ++i) {
    EXPECT_EQ(track[i].free, free[i]) << "tier " << i + 1;
    EXPECT_EQ(track[i].premium, premium[i]) << "tier " << i + 1;
  }
  // Without a season there is no track, so callers get an empty list and not a set of default
  // tiers.
  EXPECT_TRUE(buildTrack(std::optional<CurrentSeason>{}, gameSlots()).empty());
}

// A reward whose item is unknown to the catalogue could not be looked up after it is claimed, so
// every built-in season is tried. Wrapping the free reward in an optional lets it share one loop
// with the premium one, which may be absent.
TEST(Track, EveryItemItGivesIsInTheCatalogue) {
  const auto items = buildCatalogue(gameSlots(), builtinSeasonsFile().seasons);
  for (const Season& s : builtinSeasonsFile().seasons)
    for (const RewardTier& tier : buildTrack(seasonOf(s.id, s.name, 30), gameSlots()))
      for (const auto& reward : {std::optional<Reward>(tier.free), tier.premium})
        if (reward && reward->isItem()) {
          const CatalogueItem* item = findItem(items, reward->item);
          ASSERT_NE(item, nullptr) << reward->item;
          EXPECT_EQ(item->season, s.id);
        }
}

// The order of the members matters: the store is built on `kv`, and the track is built from
// `winter`, so each must come after what it uses.
class SeasonPoints : public ::testing::Test {
 protected:
  MemoryStore kv;
  MetaStore store{kv, "pellora"};
  std::optional<CurrentSeason> winter = seasonOf("winter", "Winter", 90);
  Track track = buildTrack(winter, gameSlots());
};

TEST_F(SeasonPoints, WinsEarnTwoPlusTheirStars) {
  EXPECT_EQ(levelPoints(3), 5);
  EXPECT_EQ(levelPoints(1), 3);
  EXPECT_EQ(kDailyLevelPoints, 5);
  awardSeasonPoints(&store, winter, track, levelPoints(3));
  awardSeasonPoints(&store, winter, track, levelPoints(1));
  // The two wins add up: 5 for three stars and 3 for one star.
  EXPECT_EQ(store.season("winter-2027").pts, 8);
}

TEST_F(SeasonPoints, AnnounceNewlyClaimableRewardsOnce) {
  // The first two thresholds are 10 and 25. Nine points reach nothing, the tenth reaches tier 1,
  // and 15 more land exactly on 25, so meeting a threshold is enough.
  EXPECT_FALSE(awardSeasonPoints(&store, winter, track, 9).has_value());
  EXPECT_EQ(awardSeasonPoints(&store, winter, track, 1),
            "Winter reward ready! Open the season to claim it.");
  // Crossing tier 2 unlocks its free and premium rewards: still one toast.
  EXPECT_EQ(awardSeasonPoints(&store, winter, track, 15),
            "Winter reward ready! Open the season to claim it.");
  // One free reward from tier 1, then a free and a premium one from tier 2.
  EXPECT_EQ(store.claimable("winter-2027", track).size(), 3u);
  // Older rewards still unclaimed do not bring the toast back.
  EXPECT_FALSE(awardSeasonPoints(&store, winter, track, 5).has_value());
  // One award that unlocks several tiers at once.
  EXPECT_TRUE(awardSeasonPoints(&store, winter, track, 300).has_value());
  // The total is now 10 + 15 + 5 + 300 = 330, the last threshold, so all ten free and five premium
  // rewards are waiting.
  EXPECT_EQ(store.claimable("winter-2027", track).size(), 15u);
}

TEST_F(SeasonPoints, GoNowhereWithoutAStoreASeasonOrAPositiveAmount) {
  EXPECT_FALSE(awardSeasonPoints(nullptr, winter, track, 50).has_value());
  EXPECT_FALSE(awardSeasonPoints(&store, std::nullopt, {}, 50).has_value());
  EXPECT_FALSE(awardSeasonPoints(&store, winter, track, 0).has_value());
  EXPECT_FALSE(awardSeasonPoints(&store, winter, track, -5).has_value());
  // An award that is turned down must leave no trace: no season entry in memory and nothing
  // written to the key-value store.
  EXPECT_TRUE(store.s().seasons.empty());
  EXPECT_FALSE(kv.get("brenvo.bm.pellora").has_value());
}

TEST_F(SeasonPoints, AnEightDayEventNeedsThreePointsForItsFirstTier) {
  const std::optional<CurrentSeason> newyear = seasonOf("newyear", "New Year", 8);
  const Track short_ = buildTrack(newyear, gameSlots());
  // At 8 days the first threshold is 3 and not 10, so two points fall short and one more reaches
  // it.
  EXPECT_FALSE(awardSeasonPoints(&store, newyear, short_, 2).has_value());
  EXPECT_EQ(awardSeasonPoints(&store, newyear, short_, 1),
            "New Year reward ready! Open the season to claim it.");
}

TEST_F(SeasonPoints, TheDailyGiftAddsFivePointsWhileASeasonRuns) {
  const auto day = [](const char* key) { return localNoon(key).value(); };
  DailyClaim first = claimDailyGift(store, winter, track, day("2027-01-01"));
  EXPECT_EQ(first.gift, Reward::ofGems(10));
  // The gift's 5 points are still below the first threshold of 10; the second day's 5 reach it
  // exactly.
  EXPECT_FALSE(first.rewardReady.has_value());
  EXPECT_EQ(store.season("winter-2027").pts, 5);
  DailyClaim second = claimDailyGift(store, winter, track, day("2027-01-02"));
  EXPECT_EQ(second.gift, Reward::ofGems(15));
  EXPECT_EQ(second.rewardReady, "Winter reward ready! Open the season to claim it.");
  DailyClaim again = claimDailyGift(store, winter, track, day("2027-01-02"));
  // A second claim on the same day gives neither a gift nor points, so the total stays at 10.
  EXPECT_FALSE(again.gift.has_value());
  EXPECT_EQ(store.season("winter-2027").pts, 10);
  // Day 9, after a week away: the third gift, not a reset.
  DailyClaim ninth = claimDailyGift(store, std::nullopt, {}, day("2027-01-09"));
  EXPECT_EQ(ninth.gift, Reward::ofGems(20));
  EXPECT_EQ(store.season("winter-2027").pts, 10) << "no season, no points; the gift still comes";
  // The three gifts add up to 10 + 15 + 20; the refused claim added nothing.
  EXPECT_EQ(store.s().gems, 45);
}

}  // namespace
}  // namespace pellora::meta
