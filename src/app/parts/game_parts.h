// The one place where the parts of the game are plugged into the boot: the sound engine, the
// hub, the game shell and the usage ping. The window and headless runs both start the game
// with these parts. A maker left empty runs the boot's stand-in, which does nothing.
#pragma once

#include "app/boot/ports.h"
#include "app/parts/hub_part.h"
#include "app/services/shell_services.h"
#include "platform/audio/audio_output.h"

namespace pellora::app {

// The shell's services the parts may use.
struct PartsEnv {
  UpdateService& updates;
  AddressOpener& opener;
  AudioOutputOpener audio = {};  // opens the sound output at the first unlock; none: silent
  HubClock hubClock = {};        // the hub's clock; none: the system's time
  HubExtender hubExtender = {};  // plugs the meta layer's other parts into the hub
};

[[nodiscard]] BootParts gameParts(PartsEnv env);

}  // namespace pellora::app
