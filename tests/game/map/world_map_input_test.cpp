#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/map/world_map.h"

namespace pellora::map {
namespace {

// What the map asked of the shell and the sound.
struct Shell {
  SaveRecord save = SaveRecord::defaults(boosters());
  bool cardOpen = false;
  bool onMap = true;
  int unlocks = 0;
  std::vector<int> cards;
  std::vector<std::string> sounds;

  MapHost host() {
    MapHost h;
    h.progress = [this]() -> const SaveRecord& { return save; };
    h.seed = 121;
    h.cardOpen = [this] { return cardOpen; };
    h.onMap = [this] { return onMap; };
    h.unlock = [this] { ++unlocks; };
    h.showStart = [this](int n) { cards.push_back(n); };
    h.play = [this](SoundEffect effect) { sounds.emplace_back(soundEffectName(effect)); };
    return h;
  }
};

constexpr MapView kView{1100, 800};

struct MapFixture : ::testing::Test {
  Shell shell;
  WorldMap map{shell.host()};

  void SetUp() override { map.setView(kView); }
  void setTop(int top) {
    shell.save.top = top;
    map.focusLevel(top);
  }
  // A press and release on the spot, offset by (dx, dy) from level n's node.
  void tapLevel(int n, double dx = 0, double dy = 0) {
    const double x = nodeX(n, kView.width) + dx;
    const double y = nodeY(n, kView.height, map.offset()) + dy;
    map.pointerDown(x, y, 1.0);
    map.pointerUp(x, y, 1.2);
  }
};

TEST(WorldMapTaps, OpenUnlockedLevelsAndRefuseLockedOnes) {
  struct Case {
    int top;
    double offset;  // scrolled here before the tap
    int level;
    double dx;
    std::vector<int> cards;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {57, 4952, 57, 0, {57}, {}},      // the current level
      {57, 4952, 50, 20, {50}, {}},     // a finished one, 20 px off its centre
      {57, 4952, 58, 0, {}, {"nope"}},  // locked
      {57, 7452, 82, 0, {}, {"nope"}},  // locked, the last one searched (top + 25)
      {57, 7452, 83, 0, {}, {}},        // beyond the search: nothing
      {57, 2500, 27, 0, {27}, {}},      // the lowest searched (top - 30)
      {57, 2500, 26, 0, {}, {}},        // below the search: nothing
      {57, 4952, 57, 34, {}, {}},       // 34 px away misses
      {1, 0, 1, 0, {1}, {}},           {1, 0, 2, 0, {}, {"nope"}},
  };
  for (const Case& c : cases) {
    Shell fresh;
    fresh.save.top = c.top;
    WorldMap local{fresh.host()};
    local.setView(kView);
    local.wheel(-c.offset);  // scrolls up by the offset from level 1
    ASSERT_DOUBLE_EQ(local.offset(), c.offset);
    const double x = nodeX(c.level, kView.width) + c.dx;
    const double y = nodeY(c.level, kView.height, local.offset());
    EXPECT_TRUE(local.pointerDown(x, y, 3.0));
    local.pointerUp(x, y, 3.1);
    EXPECT_EQ(fresh.cards, c.cards) << "level " << c.level << " top " << c.top;
    EXPECT_EQ(fresh.sounds, c.sounds) << "level " << c.level << " top " << c.top;
  }
}

TEST(NodeShake, AQuickWobbleThatDiesAway) {
  EXPECT_DOUBLE_EQ(nodeShakeDx(0), 0);
  EXPECT_NEAR(nodeShakeDx(0.03), std::sin(1.5) * 5 * 0.9, 1e-12);
  EXPECT_NEAR(nodeShakeDx(0.15), std::sin(7.5) * 5 * 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(nodeShakeDx(0.31), 0);
  EXPECT_DOUBLE_EQ(nodeShakeDx(-1), 0);
}

TEST_F(MapFixture, OnlyATapOnALockedNodeShakesIt) {
  setTop(12);
  tapLevel(12);
  tapLevel(11);
  EXPECT_FALSE(map.shake().has_value());
  tapLevel(14, 10, -5);
  ASSERT_TRUE(map.shake().has_value());
  EXPECT_EQ(map.shake()->level, 14);
  EXPECT_DOUBLE_EQ(map.shake()->since, 1.2);
  EXPECT_TRUE(map.moving(1.3));
  EXPECT_TRUE(map.moving(1.49));
  EXPECT_FALSE(map.moving(1.51));
  EXPECT_EQ(shell.sounds, std::vector<std::string>{"nope"});
}

TEST_F(MapFixture, EveryPressUnlocksTheSoundEvenUnderACard) {
  setTop(12);
  tapLevel(12);
  shell.cardOpen = true;
  EXPECT_FALSE(map.pointerDown(100, 100, 2.0));
  shell.onMap = false;
  map.pointerDown(100, 100, 3.0);
  EXPECT_EQ(shell.unlocks, 3);
}

TEST_F(MapFixture, PressUnderAnOpenCardStartsNoDragAndNoTap) {
  setTop(12);
  shell.cardOpen = true;
  const double x = nodeX(12, kView.width);
  const double y = nodeY(12, kView.height, map.offset());
  EXPECT_FALSE(map.pointerDown(x, y, 1.0));
  EXPECT_FALSE(map.scroll().dragStart().has_value());
  map.pointerMove(x, y + 100);
  map.pointerUp(x, y, 1.1);
  EXPECT_TRUE(shell.cards.empty());
  EXPECT_DOUBLE_EQ(map.offset(), focusOffset(12, kView.height, 12));
}

// A press during play starts a drag on the hidden map as well; its release must end it
// without moving the map, or the map would redraw every frame once it is shown again.
TEST_F(MapFixture, DuringPlayAReleaseEndsThePressesDragWithoutMovingTheMap) {
  struct Case {
    double releaseDy;  // from the press
  };
  for (const Case c : {Case{0}, Case{300}, Case{-300}}) {
    setTop(30);
    const double before = map.offset();
    const double x = nodeX(30, 1100), y = nodeY(30, 800, before);
    shell.onMap = false;
    EXPECT_TRUE(map.pointerDown(x, y, 1.0));
    ASSERT_TRUE(map.scroll().dragStart().has_value());
    map.pointerMove(0, 900);
    map.wheel(300);
    map.pointerUp(x, y + c.releaseDy, 1.1);
    EXPECT_FALSE(map.scroll().dragStart().has_value()) << c.releaseDy;
    EXPECT_DOUBLE_EQ(map.scroll().velocity(), 0) << "no fling " << c.releaseDy;
    EXPECT_DOUBLE_EQ(map.offset(), before);
    EXPECT_TRUE(shell.cards.empty());
    EXPECT_TRUE(shell.sounds.empty());
    shell.onMap = true;
    EXPECT_FALSE(map.moving(2.0)) << "shown again, the map is still " << c.releaseDy;
  }
}

TEST_F(MapFixture, DragScrollsAndReleasingItFlingsInsteadOfTapping) {
  setTop(30);
  const double before = map.offset();
  const double x = nodeX(30, 1100);
  const double y = nodeY(30, 800, before);
  map.pointerDown(x, y, 1.0);
  map.pointerMove(x + 40, y + 200);
  EXPECT_DOUBLE_EQ(map.offset(), before + 200);
  map.pointerUp(x + 40, y + 200, 1.1);
  EXPECT_NEAR(map.scroll().velocity(), 800, 1e-9);
  EXPECT_TRUE(shell.cards.empty());
  EXPECT_TRUE(shell.sounds.empty());
}

TEST_F(MapFixture, FocusUsesTheViewAndThePlayersTop) {
  setTop(1);
  EXPECT_DOUBLE_EQ(map.offset(), 0);
  EXPECT_DOUBLE_EQ(nodeY(1, 800, map.offset()), 640);
  setTop(57);
  EXPECT_DOUBLE_EQ(nodeY(57, 800, map.offset()), 440);
  map.setView({400, 600});
  map.focusLevel(20);
  EXPECT_DOUBLE_EQ(nodeY(20, 600, map.offset()), 330);
}

TEST_F(MapFixture, TheScrollRangeFollowsTheTopAsItGrows) {
  setTop(3);
  map.wheel(-1e6);
  EXPECT_DOUBLE_EQ(map.offset(), maxOffset(3));
  shell.save.top = 4;  // a level won while the map stays put
  map.wheel(-1e6);
  EXPECT_DOUBLE_EQ(map.offset(), maxOffset(4));
}

}  // namespace
}  // namespace pellora::map
