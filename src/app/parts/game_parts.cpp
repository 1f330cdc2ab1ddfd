#include "app/parts/game_parts.h"

namespace pellora::app {

BootParts gameParts([[maybe_unused]] PartsEnv env) {
  BootParts parts;
  // parts.sound, parts.hub, parts.shell and parts.ping are set here as the sound engine, the
  // hub, the game shell and the usage ping join the game; until then the stand-ins run.
  return parts;
}

}  // namespace pellora::app
