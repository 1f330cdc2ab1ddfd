#include "app/parts/game_parts.h"

#include "app/shellpart/game_shell_part.h"

namespace pellora::app {

BootParts gameParts(PartsEnv env) {
  BootParts parts;
  GameShellMakers shell = gameShellMakers(std::move(env.audio));
  parts.sound = std::move(shell.sound);
  parts.shell = std::move(shell.shell);
  // parts.hub and parts.ping are set here as the hub and the usage ping join the game; until
  // then the stand-ins run.
  return parts;
}

}  // namespace pellora::app
