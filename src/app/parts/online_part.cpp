/*
 * Ties the online services to the game at two points: a usage ping sent on request, and an
 * extender that hangs the services on the hub. The extender makes one shared services object,
 * which the hub's extension callbacks keep alive. In the other direction the services reach the
 * hub through a link of callbacks, which read its state at the time of the call. Without a network
 * client neither point does anything.
 */
#include "app/parts/online_part.h"

#include "config/product.h"
#include "meta/hub/hub.h"
#include "meta/hub/hub_actions.h"
#include "meta/hub/key_tab.h"
#include "online/online_services.h"
#include "online/usage_ping.h"
#include "platform/net/http_client.h"

namespace pellora::app {

namespace {

class OnlineUsagePing final : public UsagePingPort {
 public:
  OnlineUsagePing(OnlineEnv env, KeyValueStore& store) : env_(std::move(env)), store_(store) {}

  void run(std::string_view gameId) override {
    if (env_.http == nullptr) return;
    const auto now = env_.now ? env_.now() : std::chrono::system_clock::now();
    online::UsagePing ping;
    ping.base = env_.serviceBase;
    ping.game = std::string(gameId);
    ping.platform = std::string(product::kPlatformTag);
    // The ping is handed over even when it is to be skipped; one stored key ending in ".debug" is
    // enough to set the flag.
    ping.skip = env_.automation || store_.anyKeyEndsWith(".debug");
    online::sendUsagePing(store_, *env_.http, ping, online::utcDayKey(now));
  }

 private:
  OnlineEnv env_;
  KeyValueStore& store_;
};

// What the online services need of the hub, read from it when they need it.
online::HubLink linkTo(meta::Hub& hub, const OnlineEnv& env) {
  online::HubLink link;
  link.sync.store = [&hub] { return hub.store(); };
  link.sync.inCatalogue = [&hub](std::string_view id) { return hub.item(id) != nullptr; };
  // An id the catalogue does not know is passed over: a null item would reach the hook as a slot
  // without colours.
  link.sync.apply = [&hub](std::string_view slot, std::string_view id) {
    const meta::CatalogueItem* item = hub.item(id);
    if (item != nullptr && hub.hooks().apply) hub.hooks().apply(slot, item);
  };
  link.sync.rebuildPanel = [&hub] {
    // Rebuilds by opening the last panel again, and only while one is open, so that a sync does
    // not pop up a closed panel.
    if (hub.panelOpen()) hub.open(hub.lastPanel());
  };
  // The written return type keeps this a reference to the hub's file; a deduced one would make a
  // copy.
  link.seasons.inUse = [&hub]() -> const meta::SeasonsFile& { return hub.file(); };
  link.seasons.use = [&hub](meta::SeasonsFile file) { hub.useSeasonsFile(std::move(file)); };
  link.keys.toast = [&hub](std::string_view text) { hub.toast(std::string(text)); };
  link.keys.openShop = [&hub] { hub.open(meta::kShopPanel); };
  link.keys.showKeyTab = [&hub] {
    static_cast<void>(hub.click(meta::actions::act(meta::actions::kTab, meta::kKeyTab)));
  };
  link.keys.writeClipboard = env.clipboard;
  // The key text and the key field are on screen only in the open shop's "My key" tab.
  const auto keyTabShowing = [&hub] {
    return hub.panelOpen() && hub.lastPanel() == meta::kShopPanel && hub.shopTab() == meta::kKeyTab;
  };
  link.keys.selectKeyText = [&hub, keyTabShowing] {
    return keyTabShowing() && hub.panelLayer().selectText(meta::kKeyTextName);
  };
  link.keys.keyFieldText = [&hub, keyTabShowing]() -> std::optional<std::string> {
    // None means the field is not on screen, which differs from a field that is there and empty.
    if (!keyTabShowing()) return std::nullopt;
    return hub.panelLayer().fieldValue(meta::kKeyFieldName);
  };
  link.debugMode = [&hub] { return hub.debugMode(); };
  // The update check is timed by the update service's own part of the hub.
  return link;
}

}  // namespace

HubExtender onlineHubExtender(OnlineEnv env) {
  return [env = std::move(env)](meta::Hub& hub, BootContext& context) {
    if (env.http == nullptr) return;
    // The services live as long as the hub's extensions that hold them.
    auto services = std::make_shared<online::OnlineServices>(
        context.store, context.timers, *env.http,
        online::OnlineSettings{env.serviceBase, std::string(product::kGameId)}, linkTo(hub, env));
    hub.extensions.online = [services] { services->start(); };
    // Other parts (the particles) listen to the window too: theirs is kept and run as well.
    auto previous = std::move(hub.extensions.visibilityChanged);
    // Only hiding concerns the services, while the earlier listener hears both changes.
    hub.extensions.visibilityChanged = [services, previous = std::move(previous)](bool visible) {
      if (!visible) services->windowHidden();
      if (previous) previous(visible);
    };
    hub.extensions.keyAction = [services](std::string_view id, std::string_view) {
      if (id == meta::actions::kMakeKey) services->keyActions().makeKey();
      if (id == meta::actions::kCopyKey) services->keyActions().copyKey();
      if (id == meta::actions::kUseKey) services->keyActions().useKey();
    };
    const FrameState& state = context.state;
    // Made anew at each call: the key and the window width are read then, and the display key
    // stays unset while no key is on.
    hub.extensions.keyTab = [services, &state] {
      meta::KeyTabModel model;
      model.keyOn = services->keys().isKeyOn();
      if (model.keyOn) model.displayKey = services->keys().formatKey();
      model.windowWidth = state.width;
      return meta::keyTab(model);
    };
  };
}

std::string serviceBase(std::string origin) {
  // Takes off every trailing slash, so "host//" gives "host". Text of slashes alone ends empty,
  // and the first test then keeps back() from being called on it.
  while (!origin.empty() && origin.back() == '/')
    origin.pop_back();
  return origin;
}

std::unique_ptr<UsagePingPort> makeUsagePing(OnlineEnv env, BootContext& context) {
  return std::make_unique<OnlineUsagePing>(std::move(env), context.store);
}

}  // namespace pellora::app
