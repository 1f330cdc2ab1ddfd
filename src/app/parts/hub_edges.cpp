/*
 * Connects a hub to effects, sharing and the results card by filling in its extension functions.
 * Each run of the extender makes one Edges object, whose effects layer joins the boot's layer
 * stack. The installed functions share that object, and when the last of them goes, its destructor
 * takes the layer off the stack again.
 */
#include "app/parts/hub_edges.h"

#include <memory>

#include "app/boot/boot_context.h"
#include "app/fx/fx_layer.h"
#include "app/layers/layer_stack.h"
#include "config/product.h"
#include "meta/fx/fx_overlay.h"
#include "meta/hub/hub.h"
#include "meta/share/maker_games.h"
#include "meta/share/results_additions.h"

namespace pellora::app {
namespace {

// What one hub's edges keep; it lives as long as the hub's extensions that hold it.
struct Edges {
  Edges(BootContext& context, bool reduceMotion, meta::Sharer sharer)
      : layers(context.layers),
        overlay(context.clock, reduceMotion),
        layer(overlay, context.state),
        sharer(std::move(sharer)) {
    // Added only once the layer is fully built, because a stack that knows the window's size calls
    // its resize at once.
    layers.add(layer);
  }
  // Runs before the members are destroyed, so the stack never holds a dead layer. The stack must
  // outlive this object.
  ~Edges() { layers.remove(layer); }
  Edges(const Edges&) = delete;
  Edges& operator=(const Edges&) = delete;

  LayerStack& layers;
  meta::FxOverlay overlay;
  FxLayer layer;
  meta::Sharer sharer;
};

}  // namespace

HubExtender hubEdges(HubEdgesEnv env) {
  return [env = std::move(env)](meta::Hub& hub, BootContext& context) {
    meta::ShareHooks hooks;
    hooks.copy = env.clipboard;
    hooks.open = [&opener = env.opener](std::string_view address) {
      return opener.openAddress(address);
    };
    hooks.toast = [&hub](std::string text) { hub.toast(std::move(text)); };
    auto edges = std::make_shared<Edges>(
        context, env.reduceMotion,
        meta::Sharer(std::string(product::kGameId), env.addresses, std::move(hooks)));

    meta::HubExtensions& x = hub.extensions;
    x.showFx = [edges](const meta::FxChoice& fx) {
      edges->overlay.set(fx.kind, fx.palette, fx.motif, fx.gold);
    };
    // Unlike the other functions set here, which replace what was there, this one keeps the
    // earlier handler and calls it after the overlay.
    const auto previous = std::move(x.visibilityChanged);
    x.visibilityChanged = [edges, previous](bool visible) {
      edges->overlay.setWindowVisible(visible);
      if (previous) previous(visible);
    };
    x.share = [edges](std::string_view text) { edges->sharer.share(text); };
    x.openGame = [edges](std::string_view id) { edges->sharer.openGame(id); };
    x.decorateResults = [&hub](ui::Element& card) {
      // Game and day are read when a card is decorated, not when the hub is extended, so the
      // additions follow the current ones.
      const meta::HubHooks& game = hub.hooks();
      meta::addResultsAdditions(
          card, game.title,
          meta::moreGames(meta::makerGames(), game.game, meta::dayKey(hub.now())));
    };
  };
}

}  // namespace pellora::app
