// The meta layer's hub as a part of the boot: made empty at the boot's second step, started
// with the game's hub start record once the game shell has its save record. It stacks the
// hub's panel area, toasts and notice in the game's layer order and hands the game shell the
// hub's menu bar, season points, button actions and results-card additions.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "app/boot/ports.h"

namespace pellora::meta {
class Hub;
}

namespace pellora::app {

// The hub's clock: the system's time unless told otherwise (a headless render of a day).
using HubClock = std::function<std::chrono::system_clock::time_point()>;

// Called with the hub once it exists, before it starts: other parts plug into its
// extensions here (particles, sharing, the player key, online work).
using HubExtender = std::function<void(meta::Hub&, BootContext&)>;

[[nodiscard]] std::unique_ptr<HubPort> makeHubPart(HubClock clock = {}, HubExtender extend = {});

}  // namespace pellora::app
