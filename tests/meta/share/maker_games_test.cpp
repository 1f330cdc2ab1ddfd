// The day's row of more games and the addresses sharing builds.
#include "meta/share/maker_games.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pellora::meta {
namespace {

std::vector<std::string> ids(const std::vector<MakerGame>& games) {
  std::vector<std::string> out;
  for (const MakerGame& g : games)
    out.emplace_back(g.id);
  return out;
}

TEST(MakerGames, TheListHoldsThisGameAndWellFormedEntries) {
  std::set<std::string_view> seen;
  bool self = false;
  for (const MakerGame& g : makerGames()) {
    EXPECT_TRUE(seen.insert(g.id).second) << g.id;
    EXPECT_FALSE(g.genre.empty()) << g.id;
    EXPECT_EQ(g.colour.size(), 7u) << g.id;
    self = self || g.id == "pellora";
  }
  EXPECT_TRUE(self);
  EXPECT_GE(seen.size(), 5u);
}

// The candidates are the list less this game, n of them; the row starts at the day's number
// mod n and takes every third.
TEST(MoreGames, TheDaysRotation) {
  const std::vector<MakerGame> list = {{"a", "A", "#111111"}, {"self", "S", "#222222"},
                                       {"b", "B", "#333333"}, {"c", "C", "#444444"},
                                       {"d", "D", "#555555"}, {"e", "E", "#666666"},
                                       {"f", "F", "#777777"}, {"g", "G", "#888888"}};
  // 7 candidates a..g. 20261215 mod 7 = 2: c, f, b, e. The next day, 20261216 mod 7 = 3:
  // d, g, c, f. 20261220 mod 7 = 0: a, d, g, c.
  struct Case {
    const char* day;
    std::vector<std::string> row;
  };
  const Case cases[] = {
      {"2026-12-15", {"c", "f", "b", "e"}},
      {"2026-12-16", {"d", "g", "c", "f"}},
      {"2026-12-20", {"a", "d", "g", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(moreGames(list, "self", c.day)), c.row) << c.day;
    EXPECT_EQ(ids(moreGames(list, "self", c.day)), ids(moreGames(list, "self", c.day)));
  }
}

TEST(MoreGames, OnTwoDaysTheRealListMovesOnAndNeverShowsThisGame) {
  const auto today = ids(moreGames(makerGames(), "pellora", "2026-12-15"));
  const auto tomorrow = ids(moreGames(makerGames(), "pellora", "2026-12-16"));
  EXPECT_EQ(today.size(), 4u);
  EXPECT_EQ(tomorrow.size(), 4u);
  EXPECT_NE(today, tomorrow);
  for (const auto& row : {today, tomorrow}) {
    EXPECT_EQ(std::set<std::string>(row.begin(), row.end()).size(), row.size());
    for (const std::string& id : row)
      EXPECT_NE(id, "pellora");
  }
}

TEST(MoreGames, AShortListShowsFewerWithoutRepeats) {
  // n = 3: every third from the start is the start again, so one game only.
  const std::vector<MakerGame> three = {{"x", "", ""}, {"y", "", ""}, {"z", "", ""}};
  EXPECT_EQ(ids(moreGames(three, "none", "2026-12-16")).size(), 1u);
  // n = 2: positions s, s+3, ... alternate: both games.
  const std::vector<MakerGame> two = {{"x", "", ""}, {"y", "", ""}};
  EXPECT_EQ(ids(moreGames(two, "none", "2026-12-15")), (std::vector<std::string>{"y", "x"}));
  EXPECT_TRUE(moreGames({}, "none", "2026-12-15").empty());
  EXPECT_TRUE(moreGames(three, "none", "2026-12-15", 0).empty());
}

TEST(ShareAddresses, PagesAndTheMessagingAddress) {
  EXPECT_EQ(gamePageAddress("https://play.brenvo.com", "pellora"),
            "https://play.brenvo.com/pellora/");
  EXPECT_EQ(gamePageAddress("https://play.brenvo.com//", "pellora"),
            "https://play.brenvo.com/pellora/");
  EXPECT_EQ(makerGamePageAddress("https://brenvo.com/", "wordlo"),
            "https://brenvo.com/games/wordlo/");
  EXPECT_EQ(
      urlEncoded("Out of moves in pellora. Can you beat me? https://x.y/a/"),
      "Out%20of%20moves%20in%20pellora.%20Can%20you%20beat%20me%3F%20https%3A%2F%2Fx.y%2Fa%2F");
  EXPECT_EQ(urlEncoded("1,234 & 100% — ok"), "1%2C234%20%26%20100%25%20%E2%80%94%20ok");
  EXPECT_EQ(messagingShareAddress("https://wa.me/", "hi there"), "https://wa.me/?text=hi%20there");
  EXPECT_EQ(messagingShareAddress("https://m.example/share?via=pellora", "a&b"),
            "https://m.example/share?via=pellora&text=a%26b");
  EXPECT_EQ(messagingShareAddress("https://m.example/share?", "x"),
            "https://m.example/share?text=x");
}

}  // namespace
}  // namespace pellora::meta
