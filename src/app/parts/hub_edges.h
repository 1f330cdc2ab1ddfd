// The edges of the hub: the seasonal particles and sharing, plugged into the hub as it is made
// (a HubExtender). The particles stand in the boot's layer stack as their own layer; the
// results cards get the share button and the row of more games; "share" and "game" copy,
// open the browser and say so in the hub's toasts.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/parts/hub_part.h"
#include "app/services/shell_services.h"
#include "meta/share/sharer.h"

namespace pellora::app {

struct HubEdgesEnv {
  AddressOpener& opener;
  std::function<bool(std::string_view text)> clipboard;  // none: there is no clipboard
  meta::ShareAddresses addresses;
  bool reduceMotion = false;  // the player's preference: no particles at all
};

[[nodiscard]] HubExtender hubEdges(HubEdgesEnv env);

}  // namespace pellora::app
