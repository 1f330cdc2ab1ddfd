// The one place where the parts of the game are plugged into the boot: the sound engine, the
// hub, the game shell and the usage ping. The window and headless runs both start the game
// with these parts. A maker left empty runs the boot's stand-in, which does nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/boot/ports.h"
#include "app/parts/hub_part.h"
#include "app/parts/online_part.h"
#include "app/services/shell_services.h"
#include "meta/share/sharer.h"
#include "platform/audio/audio_output.h"
#include "platform/time/clock.h"

namespace pellora::app {

// The shell's services the parts may use.
struct PartsEnv {
  UpdateService& updates;
  AddressOpener& opener;
  AudioOutputOpener audio = {};  // opens the sound output at the first unlock; none: silent
  HubClock hubClock = {};        // the hub's clock; none: the system's time
  HubExtender hubExtender = {};  // plugs the meta layer's other parts into the hub
  // The system clipboard for sharing; none: there is none (sharing still opens the browser).
  std::function<bool(std::string_view text)> clipboard = {};
  // The web service, the maker's site and the messaging share address; none: the built-in.
  std::optional<meta::ShareAddresses> addresses = {};
  // The player's preference to reduce motion (no particles); none: the platform's.
  std::optional<bool> reduceMotion = {};
  // Told the update check's status when it ends ("current", "installing", "error: ...").
  std::function<void(const std::string&)> updateStatus = {};
  // Paces the sound's next try after a failed open; none: the process's steady clock.
  const Clock* soundClock = nullptr;
  OnlineEnv online = {};  // the network client and the web service's address
};

// The addresses sharing uses by default: the built-in ones, as the settings leave them.
[[nodiscard]] meta::ShareAddresses builtInShareAddresses();

[[nodiscard]] BootParts gameParts(PartsEnv env);

}  // namespace pellora::app
