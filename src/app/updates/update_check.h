// The hub's hand-over to the update check: once the hub has started (its online step), the
// Updater runs 2500 ms later, never in the hub's debug mode, and shows its notice through
// the hub. Its status goes to `status` when the run ends.
#pragma once

#include <functional>
#include <string>

#include "app/parts/hub_part.h"
#include "app/services/shell_services.h"

namespace pellora::app {

using UpdateStatusSink = std::function<void(const std::string& status)>;

// `extend` with the update check added to the hub's online step (after what is there).
[[nodiscard]] HubExtender withUpdateCheck(HubExtender extend, UpdateService& service,
                                          UpdateStatusSink status);

}  // namespace pellora::app
