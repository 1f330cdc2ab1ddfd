#include "app/parts/game_parts.h"

#include "app/shellpart/game_shell_part.h"

namespace pellora::app {

BootParts gameParts(PartsEnv env) {
  BootParts parts;
  GameShellMakers shell = gameShellMakers(std::move(env.audio));
  parts.sound = std::move(shell.sound);
  parts.shell = std::move(shell.shell);
  parts.hub = [clock = std::move(env.hubClock), extend = std::move(env.hubExtender)] {
    return makeHubPart(clock, extend);
  };
  // parts.ping is set here as the usage ping joins the game; until then the stand-in runs.
  return parts;
}

}  // namespace pellora::app
