// Looking into the game shell's panels from a headless game, as a player looks at the screen:
// the head-up display and the card, what they show, where the keyboard's ring stands, and
// clicks on their buttons.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/headless/headless_game.h"
#include "app/layers/layer_stack.h"
#include "app/shellpart/ui_layer_host.h"
#include "ui/query.h"

namespace pellora::app::testing {

// Options of a headless game on a quiet map: its daily gift does not open by itself (the meta
// layer's debug switch) and the season's particles are off (they keep frames coming), so the
// map's buttons and keys are the player's from the start and its frames are its own.
inline HeadlessGame::Options quiet(MemoryStore& store) {
  static_cast<void>(store.set("brenvo.debug", "0"));
  static_cast<void>(store.set("brenvo.bm.pellora", R"({"v":1,"fx":"off"})"));
  HeadlessGame::Options options;
  options.store = &store;
  return options;
}

// The shell's panel layer standing at `order`; none when it is not shown.
inline const ui::Layer* panel(HeadlessGame& game, int order) {
  for (Layer* layer : game.boot().context().layers.visibleInOrder()) {
    const auto* host = dynamic_cast<const UiLayerHost*>(layer);
    if (host != nullptr && layer->order() == order) return &host->layer();
  }
  return nullptr;
}
inline const ui::Layer* hud(HeadlessGame& game) {
  return panel(game, stacking::kHud);
}
// The open card's layer; none while no card is up.
inline const ui::Layer* card(HeadlessGame& game) {
  const ui::Layer* cards = panel(game, stacking::kCardsShown);
  return cards != nullptr && cards->root() != nullptr ? cards : nullptr;
}

// Every text the open card shows, one per line; empty without a card.
inline std::string cardText(HeadlessGame& game) {
  const ui::Layer* shown = card(game);
  return shown != nullptr ? ui::allText(*shown->root()) : std::string();
}

// The action of the button the keyboard's ring is on in `layer`; empty without a ring.
inline std::string ringOn(const ui::Layer* layer) {
  const ui::Element* e = layer != nullptr ? layer->keyFocused() : nullptr;
  return e != nullptr && e->action() ? e->action()->name : std::string();
}

// A click on the button of `layer` that carries `action`; false when there is none.
inline bool clickAction(HeadlessGame& game, const ui::Layer* layer, std::string_view action,
                        Millis after = 400) {
  const ui::Element* e = layer != nullptr ? ui::findByAction(*layer->root(), action) : nullptr;
  const std::optional<ui::Point> at = e != nullptr ? layer->centreOf(*e) : std::nullopt;
  if (!at) return false;
  game.input(PointerDown{at->x, at->y, 0});
  game.input(PointerUp{at->x, at->y, 0});
  game.advance(after);
  return true;
}

inline void click(HeadlessGame& game, double x, double y, Millis after = 400) {
  game.input(PointerDown{x, y, 0});
  game.input(PointerUp{x, y, 0});
  game.advance(after);
}

inline void press(HeadlessGame& game, std::string key, bool ctrl = false, bool shift = false,
                  Millis after = 100) {
  game.input(KeyDown{std::move(key), false, ctrl, shift});
  game.advance(after);
}

}  // namespace pellora::app::testing
