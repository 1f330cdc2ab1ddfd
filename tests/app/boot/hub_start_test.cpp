/*
 * Walks one board look through a run of equip and take-off steps and compares the whole look after
 * each, so every expected value also carries what the earlier steps left behind.
 */
#include "app/boot/hub_start.h"

#include <gtest/gtest.h>

#include "config/game_config.h"

namespace pellora::app {
namespace {

TEST(BoardLook, EquippedBoardsAndSparklesSetItsColoursAndTakingThemOffRestores) {
  const Look& look = resolveLook("potion");
  const ItemColours item{"#223344", "#ffcc00"};
  struct Step {
    std::string slot;
    std::optional<ItemColours> item;
    BoardLook after;
  };
  const std::string board(look.board);
  // Taking the board off brings back only the look's own board colour; the sparkle keeps "#ffcc00"
  // until its own slot is emptied, then returns to white.
  const Step steps[] = {
      {"board", item, {"#223344", "#ffffff"}},     {"sparkle", item, {"#223344", "#ffcc00"}},
      {"hat", item, {"#223344", "#ffcc00"}},  // other slots change nothing
      {"board", std::nullopt, {board, "#ffcc00"}}, {"sparkle", std::nullopt, {board, "#ffffff"}},
  };
  BoardLook boardLook = defaultBoardLook(look);
  EXPECT_EQ(boardLook, (BoardLook{board, "#ffffff"}));
  for (const Step& step : steps) {
    applyToBoardLook(boardLook, look, step.slot, step.item);
    EXPECT_EQ(boardLook, step.after) << step.slot << (step.item ? " on" : " off");
  }
}

}  // namespace
}  // namespace pellora::app
