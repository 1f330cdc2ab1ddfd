// The screens of the game shell built from its state: the two head-up displays and the cards.
// Each turns what the shell knows into the screen's own model and builds its element tree.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/level.h"
#include "game/progress/progression.h"
#include "ui/element.h"

namespace pellora::game {

class GameShell;
struct ShellEnv;

[[nodiscard]] ui::Element mapHudFor(const GameShell& shell, const ShellEnv& env);
[[nodiscard]] ui::Element playHudFor(const GameShell& shell, const ShellEnv& env);
[[nodiscard]] ui::Element levelCardFor(const GameShell& shell, const ShellEnv& env, int level,
                                       const Level& record);
[[nodiscard]] ui::Element dailyCardFor(const GameShell& shell, const ShellEnv& env,
                                       const Level& record);
[[nodiscard]] ui::Element winCardFor(const GameShell& shell, const ShellEnv& env,
                                     const WinResult& win, const std::vector<std::string>& awards);
[[nodiscard]] ui::Element loseCardFor(const GameShell& shell, const ShellEnv& env,
                                      std::span<const Goal> goals, bool daily);
[[nodiscard]] ui::Element pauseCardFor(const GameShell& shell, const ShellEnv& env);
[[nodiscard]] ui::Element settingsCardFor(const GameShell& shell, const ShellEnv& env);
[[nodiscard]] ui::Element howToCardFor(const GameShell& shell, const ShellEnv& env);
[[nodiscard]] ui::Element looksCardFor(const GameShell& shell, const ShellEnv& env);

}  // namespace pellora::game
