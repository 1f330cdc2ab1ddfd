// Equipped looks on the play screen of the real game, headless: a board look puts a plate of
// its colour behind the tubes in every look, and taking it off gives the look's own board
// back. Renders of each combination go to board-looks/ to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/headless/headless_game.h"
#include "app/parts/game_parts.h"
#include "app/shellpart/board_dress.h"
#include "config/game_config.h"
#include "meta/hub/hub.h"
#include "meta/hub/hub_actions.h"

namespace pellora::app {
namespace {

// The meta record of a player who owns and uses a board and a sparkle.
std::string wearing(const std::string& board, const std::string& sparkle) {
  return R"({"v":1,"gems":0,"inv":[")" + board + R"(",")" + sparkle + R"("],"eq":{"board":")" +
         board + R"(","sparkle":")" + sparkle + R"("}})";
}

class BoardLooks : public ::testing::TestWithParam<const char*> {
 protected:
  // Level 1 of the look started from the map; `beforePlay` runs on the map first.
  gfx::Canvas play(const std::optional<std::string>& record,
                   const std::function<void(meta::Hub&)>& beforePlay = {}) {
    MemoryStore store;
    static_cast<void>(store.set(kVariantKey, GetParam()));
    static_cast<void>(store.set("brenvo.debug", "0"));  // no daily gift over the map
    if (record) static_cast<void>(store.set("brenvo.bm.pellora", *record));
    meta::Hub* hub = nullptr;
    HeadlessGame::Options options;
    options.store = &store;
    // No particles fall: frames are compared pixel by pixel.
    options.parts = gameParts({.updates = updates,
                               .opener = opener,
                               .hubClock = [] { return *meta::localNoon("2026-12-15"); },
                               .hubExtender = [&hub](meta::Hub& h, BootContext&) { hub = &h; },
                               .reduceMotion = true});
    HeadlessGame game(std::move(options));
    game.loadPictures();
    game.advance(1800);
    if (beforePlay) beforePlay(*hub);
    for (const auto& [x, y] : {std::pair{485.0, 758.0}, std::pair{550.0, 489.0}}) {
      game.input(PointerDown{x, y, 0});
      game.input(PointerUp{x, y, 0});
      game.advance(600);
    }
    EXPECT_EQ(game.boot().state().mode, Mode::play);
    game.advance(1500);
    return game.render();
  }

  // How many pixels of two frames differ by more than a little in any channel.
  static int differing(gfx::Canvas& a, gfx::Canvas& b) {
    int count = 0;
    for (int y = 0; y < a.pixelHeight(); y += 2)
      for (int x = 0; x < a.pixelWidth(); x += 2) {
        const gfx::Color p = a.pixelAt(x, y), q = b.pixelAt(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++count;
      }
    return count;
  }

  static void save(gfx::Canvas& canvas, const std::string& name) {
    std::filesystem::create_directories("board-looks");
    EXPECT_TRUE(canvas.writePng("board-looks/" + name + ".png"));
  }

  NoUpdates updates;
  NoAddressOpener opener;
};

TEST_P(BoardLooks, AnEquippedBoardShowsAndTakingItOffGivesTheLooksOwnBack) {
  const std::string look = GetParam();
  gfx::Canvas own = play(std::nullopt);
  save(own, look + "-own");
  for (const auto& [board, sparkle] : {std::pair{"candy-board", "aurora-sparkle"},
                                       std::pair{"winter-board-night", "ember-sparkle"},
                                       std::pair{"midnight-board", "candy-sparkle"}}) {
    gfx::Canvas worn = play(wearing(board, sparkle));
    save(worn, look + "-" + board);
    // The plate lies behind every tube: a good share of the frame changes.
    EXPECT_GT(differing(own, worn), own.pixelWidth() * own.pixelHeight() / 4 / 20) << board;
  }
  gfx::Canvas off = play(wearing("candy-board", "aurora-sparkle"), [](meta::Hub& hub) {
    ASSERT_TRUE(hub.click(meta::actions::act(meta::actions::kUnequip, "board")));
    ASSERT_TRUE(hub.click(meta::actions::act(meta::actions::kUnequip, "sparkle")));
  });
  EXPECT_EQ(differing(own, off), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, BoardLooks, ::testing::Values("sort", "balls", "potion"));

TEST(BoardDress, OnlyColoursThatAreNotTheLooksOwnDressTheBoard) {
  const Look& look = gameConfig().variants.front();
  BoardHost host;
  BoardLook boardLook = defaultBoardLook(look);
  dressWithBoardLook(host, boardLook, look);
  EXPECT_FALSE(host.plate);
  EXPECT_FALSE(host.sparkle);
  applyToBoardLook(boardLook, look, "board", ItemColours{"#4a1f3e", "#7fd7ff"});
  applyToBoardLook(boardLook, look, "sparkle", ItemColours{"#0e2a3a", "#8a7dff"});
  dressWithBoardLook(host, boardLook, look);
  EXPECT_EQ(host.plate, gfx::Color::rgb(0x4a, 0x1f, 0x3e));
  EXPECT_EQ(host.sparkle, gfx::Color::rgb(0x8a, 0x7d, 0xff));
  applyToBoardLook(boardLook, look, "board", std::nullopt);
  applyToBoardLook(boardLook, look, "sparkle", std::nullopt);
  dressWithBoardLook(host, boardLook, look);
  EXPECT_FALSE(host.plate);
  EXPECT_FALSE(host.sparkle);
}

}  // namespace
}  // namespace pellora::app
