/*
 * Builds the makers that the boot calls for sound, shell, hub and ping out of one environment. Its
 * services are shared out in sequence, copied while a later part still needs them and moved at
 * their last use, so the order of the statements matters. The hub's maker chains three extenders,
 * which run on each hub it makes.
 */
#include "app/parts/game_parts.h"

#include "app/parts/hub_edges.h"
#include "app/services/app_context.h"
#include "app/shellpart/game_shell_part.h"
#include "app/updates/update_check.h"
#include "meta/calendar.h"
#include "platform/motion/reduce_motion.h"

namespace pellora::app {

meta::ShareAddresses builtInShareAddresses() {
  const AppContext context = makeAppContext();
  return {context.serviceOrigin, context.siteOrigin, context.shareAddress};
}

BootParts gameParts(PartsEnv env) {
  BootParts parts;
  // The game's day follows the hub's clock, so a render of another day shows that day's
  // daily level too.
  std::function<std::string()> today;
  // Copied, not moved, because the hub's maker below takes the clock as well. Without a hub clock
  // `today` stays empty.
  if (env.hubClock) today = [clock = env.hubClock] { return meta::dayKey(clock()); };
  GameShellMakers shell = gameShellMakers(std::move(env.audio), std::move(today), env.soundClock);
  parts.sound = std::move(shell.sound);
  parts.shell = std::move(shell.shell);
  OnlineEnv online = std::move(env.online);
  // Must come before hubEdges, which moves the clipboard out of env.
  if (!online.clipboard) online.clipboard = env.clipboard;
  HubExtender edges = hubEdges({env.opener, std::move(env.clipboard),
                                env.addresses.value_or(builtInShareAddresses()),
                                env.reduceMotion.value_or(prefersReducedMotion())});
  // The hub hands over to the update check 2500 ms after it has started.
  HubExtender extend =
      withUpdateCheck(std::move(env.hubExtender), env.updates, std::move(env.updateStatus));
  HubExtender onlineWork = onlineHubExtender(online);
  parts.hub = [clock = std::move(env.hubClock), edges = std::move(edges),
               onlineWork = std::move(onlineWork), extend = std::move(extend)] {
    // The captures are copied into each hub part rather than moved, so the maker can be called
    // again for another boot.
    return makeHubPart(clock, [edges, onlineWork, extend](meta::Hub& hub, BootContext& context) {
      edges(hub, context);
      onlineWork(hub, context);
      if (extend) extend(hub, context);
    });
  };
  parts.ping = [online = std::move(online)](BootContext& context) {
    return makeUsagePing(online, context);
  };
  return parts;
}

}  // namespace pellora::app
