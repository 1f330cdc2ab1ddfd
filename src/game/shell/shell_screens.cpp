/*
 * Builds the element trees of the HUDs and cards in two steps: the values a screen needs are
 * gathered from the save record, the board, the current level, the look and the config, and a
 * function in screens turns them into elements with the context made here. The shell is only read,
 * and every tree is returned by value, with nothing kept between calls. A tree therefore shows the
 * state at the moment it was built, and a later change needs a new one.
 */
#include "game/shell/shell_screens.h"

#include "game/screens/level_cards.h"
#include "game/screens/map_hud.h"
#include "game/screens/menu_cards.h"
#include "game/screens/play_hud.h"
#include "game/screens/result_cards.h"
#include "game/shell/game_shell.h"

namespace pellora::game {
namespace {

screens::ScreenContext context(const GameShell& shell, const ShellEnv& env) {
  screens::ScreenContext ctx;
  ctx.picture = env.picture;
  ctx.thousandsSeparator = shell.thousandsSeparator();
  return ctx;
}

}  // namespace

// `today` has to be set, as calling an empty std::function throws; `menuBar` may be empty, and the
// HUD is then built without one.
ui::Element mapHudFor(const GameShell& shell, const ShellEnv& env) {
  const auto model = screens::mapHudModel(gameConfig(), env.look, shell.record(), env.today());
  return screens::mapHud(context(shell, env), model,
                         env.menuBar ? env.menuBar() : std::optional<ui::Element>());
}

ui::Element playHudFor(const GameShell& shell, const ShellEnv& env) {
  const BoardController* board = shell.board();
  screens::PlayHudModel model;
  // Without a board the moves, goals and score keep the model's own defaults, while the thresholds
  // and booster stocks are still filled in.
  if (board) {
    model.moves = board->moves();
    model.goals = board->goals();
    model.score = board->score();
  }
  // The daily level (number 0) shows the thresholds of level 1; an ordinary level's are those of
  // the record it was started with, so a rebuild after every pour makes no level.
  model.thresholds = shell.daily() ? levelFor(1, env.look).stars : shell.current().stars;
  model.boosters = screens::boosterStocks(boosters(), shell.record());
  return screens::playHud(context(shell, env), model);
}

// The level and its record come from the caller, not from the shell's running level; only the
// stars already earned are looked up, in the save record.
ui::Element levelCardFor(const GameShell& shell, const ShellEnv& env, int level,
                         const Level& record) {
  return screens::levelCard(context(shell, env),
                            screens::levelCardModel(level, record, shell.record().starsOf(level)));
}

ui::Element dailyCardFor(const GameShell& shell, const ShellEnv& env, const Level& record) {
  return screens::dailyCard(context(shell, env), screens::dailyCardModel(record));
}

ui::Element winCardFor(const GameShell& shell, const ShellEnv& env, const WinResult& win,
                       const std::vector<std::string>& awards) {
  return screens::winCard(context(shell, env),
                          screens::winCardModel(win, awards, gameConfig().title));
}

ui::Element loseCardFor(const GameShell& shell, const ShellEnv& env, std::span<const Goal> goals,
                        bool daily) {
  screens::LoseCardModel model;
  model.daily = daily;
  // The goals are copied into the model, so the span is read only while this runs.
  model.goals.assign(goals.begin(), goals.end());
  return screens::loseCard(context(shell, env), model);
}

ui::Element pauseCardFor(const GameShell& shell, const ShellEnv& env) {
  return screens::pauseCard(context(shell, env), shell.daily());
}

ui::Element settingsCardFor(const GameShell& shell, const ShellEnv& env) {
  return screens::settingsCard(context(shell, env),
                               screens::settingsCardModel(gameConfig(), shell.record().settings));
}

ui::Element howToCardFor(const GameShell& shell, const ShellEnv& env) {
  const auto lines = howToPlay(env.look.balls);
  return screens::howToCard(context(shell, env), lines);
}

ui::Element looksCardFor(const GameShell& shell, const ShellEnv& env) {
  const auto tiles = screens::lookTiles(gameConfig().variants, env.look.id);
  return screens::looksCard(context(shell, env), tiles);
}

}  // namespace pellora::game
