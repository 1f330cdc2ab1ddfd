/*
 * Pins the tables of looks, boosters and worlds, and the save keys and texts derived from them. A
 * save key is the game id, then the look's own id unless that look comes first in the
 * configuration's table, then a fixed ending. The tests read rows by position, so reordering a
 * table breaks them even when its content is the same.
 */
#include "config/game_config.h"

#include <gtest/gtest.h>

#include <set>

namespace pellora {
namespace {

TEST(CurrentLook, FallsBackToWaterUnlessAKnownIdIsStored) {
  struct Case {
    std::optional<std::string_view> stored;
    std::string_view id;
    std::string_view saveKey;
    int salt;
  };
  // Missing, empty and wrongly cased ids end at sort, whose key holds no look id because it is the
  // first row.
  const Case cases[] = {
      {std::nullopt, "sort", "pellora.save.v1", 121},
      {"", "sort", "pellora.save.v1", 121},
      {"BALLS", "sort", "pellora.save.v1", 121},  // ids compare exactly
      {"sort", "sort", "pellora.save.v1", 121},
      {"balls", "balls", "pellora.balls.save.v1", 131},
      {"potion", "potion", "pellora.potion.save.v1", 141},
  };
  for (const Case& c : cases) {
    const Look& look = resolveLook(c.stored);
    EXPECT_EQ(look.id, c.id);
    EXPECT_EQ(saveKey(look), c.saveKey);
    EXPECT_EQ(look.seed, c.salt);
  }
}

// The key comes from the configuration's game id and its first look, not from fixed text.
TEST(Looks, SaveKeysAreBuiltFromTheGameId) {
  const auto looks = gameConfig().variants;
  // Without its first row the table starts at balls, which therefore loses its id from the key,
  // while sort is no longer in the table and has its id put in.
  const GameConfig other{"brenvo-test", "t", "s", gameConfig().worlds, looks.subspan(1)};
  EXPECT_EQ(saveKey(looks[1], other), "brenvo-test.save.v1");  // its first look
  EXPECT_EQ(saveKey(looks[2], other), "brenvo-test.potion.save.v1");
  EXPECT_EQ(saveKey(looks[0], other), "brenvo-test.sort.save.v1");
  const GameConfig single{"solo", "t", "s", gameConfig().worlds, {}};
  EXPECT_EQ(saveKey(looks[2], single), "solo.save.v1");  // no table of looks
}

TEST(Looks, TableInOrder) {
  const auto looks = gameConfig().variants;
  // Stops the test if the count differs, since the lines below index up to looks[2].
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(looks[0].name, "Water");
  EXPECT_EQ(looks[1].name, "Animal balls");
  EXPECT_EQ(looks[2].name, "Potions");
  EXPECT_EQ(audienceLabel(looks[0].audience), "Normal");
  EXPECT_EQ(audienceLabel(looks[1].audience), "Easy");
  EXPECT_EQ(audienceLabel(looks[2].audience), "Hard");
  EXPECT_EQ(looks[1].colors.size(), 6u);
  EXPECT_EQ(looks[1].colors[5], "#f2f2f2");
  EXPECT_TRUE(looks[1].balls);
  EXPECT_FALSE(looks[0].balls);
  // Water and Potions share one palette but not their levels.
  EXPECT_EQ(looks[0].colors.data(), looks[2].colors.data());
  EXPECT_EQ(looks[0].colors[11], "#9aa3b5");
  EXPECT_NE(looks[0].seed, looks[2].seed);
  EXPECT_NE(looks[0].audience, looks[2].audience);
}

TEST(Looks, BallsLookSpeaksOfBalls) {
  const Look& balls = resolveLook("balls");
  EXPECT_EQ(howToPlay(balls.balls)[0], "Tap a tube, then tap another tube to move the top ball.");
  EXPECT_EQ(howToPlay(false)[0], "Tap a tube, then tap another tube to pour.");
  EXPECT_EQ(howToPlay(true)[3], "Stuck? Undo a move or add an extra empty tube.");
  EXPECT_EQ(rushWord(balls), "Ball rush!");
  EXPECT_EQ(rushWord(resolveLook("sort")), "Colour rush!");
}

TEST(Boosters, StockAndEarningRule) {
  const auto table = boosters();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].id, "undo");
  EXPECT_EQ(table[0].icon, "\u21A9\uFE0F");
  EXPECT_EQ(table[1].id, "tube");
  EXPECT_EQ(table[0].start, 5);
  EXPECT_EQ(table[1].start, 2);
  // Levels 9 and 30 both earn undo, so its interval can only be 1 or 3; the interval of tube
  // divides 30 but not 9.
  auto earned = [&](int level) {
    std::set<std::string_view> ids;
    for (const Booster& b : table)
      if (level % b.every == 0) ids.insert(b.id);
    return ids;
  };
  EXPECT_EQ(earned(30), (std::set<std::string_view>{"undo", "tube"}));
  EXPECT_EQ(earned(9), (std::set<std::string_view>{"undo"}));
}

TEST(Worlds, SixWorldsWithTheirProps) {
  const auto worlds = gameConfig().worlds;
  ASSERT_EQ(worlds.size(), 6u);
  EXPECT_EQ(worlds[0].name, "Green Meadow");
  EXPECT_EQ(worlds[5].name, "Night Village");
  EXPECT_EQ(worlds[5].props[3], "moonFull");
  EXPECT_EQ(worlds[0].props.size(), 7u);
  // A set counts a name shared by two worlds once, so the total is lower than the sum of the
  // worlds' list lengths.
  std::set<std::string_view> names;
  for (const World& w : worlds)
    names.insert(w.props.begin(), w.props.end());
  EXPECT_EQ(names.size(), 36u);  // treePine is shared by two worlds
}

TEST(Texts, GoalText) {
  // The number shown is the goal's second field; the third, 2 here, leaves no trace in the text.
  EXPECT_EQ(goalText(Goal{"sort", 7, 2}), "Sort 7 colours");
  EXPECT_EQ(gameConfig().subtitle, "Sort Puzzle");
}

}  // namespace
}  // namespace pellora
