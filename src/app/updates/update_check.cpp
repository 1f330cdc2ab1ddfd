/*
 * Wraps a hub extender so that the hub's online step also sets a timer, which runs the updater
 * made for that hub. The service, hub and context are captured by reference and must still exist
 * when the timer fires.
 */
#include "app/updates/update_check.h"

#include <memory>

#include "app/boot/boot_context.h"
#include "app/updates/updater.h"
#include "meta/hub/hub.h"

namespace pellora::app {

HubExtender withUpdateCheck(HubExtender extend, UpdateService& service, UpdateStatusSink status) {
  return [extend = std::move(extend), &service, status = std::move(status)](meta::Hub& hub,
                                                                            BootContext& context) {
    // Runs first, so an online step it installs is picked up below and kept.
    if (extend) extend(hub, context);
    // The hub owns its extensions, so the updater lives as long as the hub does.
    auto updater = std::make_shared<Updater>(service);
    hub.extensions.online = [online = std::move(hub.extensions.online), updater, &hub, &context,
                             status] {
      if (online) online();
      // Read when the online step runs, not when the hub is extended.
      if (hub.debugMode()) return;
      const std::string title = hub.hooks().title;
      context.timers.setTimeout(kUpdateCheckDelayMs, [updater, &hub, &context, status, title] {
        updater->run(
            title,
            [&hub, &context](const std::string& text) {
              hub.notice(text);
              context.control.requestFrame();
            },
            [status](const std::string& s) {
              if (status) status(s);
            });
      });
    };
  };
}

}  // namespace pellora::app
