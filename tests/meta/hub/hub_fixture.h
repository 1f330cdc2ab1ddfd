// What the hub's tests share: the fonts (loaded once per program), a store in memory, virtual
// time for the toasts, the hub's clock at noon of a chosen day, and the game's hooks recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_store.h"
#include "gfx/text.h"
#include "meta/hub/hub.h"
#include "meta/hub/hub_actions.h"
#include "platform/store/key_value_store.h"
#include "platform/time/clock.h"
#include "platform/time/timer_queue.h"
#include "ui/query.h"
#include "ui/toolkit.h"

namespace pellora::meta::testing {

inline ui::Toolkit& sharedKit() {
  static std::unique_ptr<gfx::TextEngine> engine = gfx::TextEngine::create(embeddedAssets());
  static ui::Toolkit kit{*engine};
  return kit;
}

class HubTest : public ::testing::Test {
 protected:
  // The hub started on `day` (noon, local time) with the window `window`.
  void start(std::string_view day = "2026-12-15", ui::Size window = {1100, 800}) {
    setDay(day);
    hub.reset();
    hub = std::make_unique<Hub>(
        HubEnv{store, timers, sharedKit(), [this] { return now; }, [] { return 1.0; }});
    hub->resize(window);
    hub->init(hooks());
  }
  void setDay(std::string_view day) { now = *localNoon(day); }

  HubHooks hooks() {
    HubHooks h;
    h.game = "pellora";
    h.title = "pellora";
    h.version = "0.3.2";
    h.slots = gameSlots();
    h.apply = [this](std::string_view slot, const CatalogueItem* item) {
      applied.push_back(std::string(slot) + "=" +
                        (item ? item->palette.deep + "/" + item->palette.accent : "none"));
    };
    h.onOpen = [this] { ++opened; };
    h.onClose = [this] { ++closed; };
    return h;
  }

  // Moves virtual time on, running the hub's timers and its layers' clocks.
  void advance(Millis ms) {
    clock.advance(ms);
    timers.runDue();
    for (ui::Layer* layer : {&hub->panelLayer(), &hub->toastLayer(), &hub->noticeLayer()})
      layer->advance(static_cast<double>(ms) / 1000.0);
  }

  [[nodiscard]] const ui::Element& panel() const {
    const ui::Element* root = hub->panelLayer().root();
    EXPECT_NE(root, nullptr) << "no panel is open";
    static const ui::Element kNone;
    return root ? *root : kNone;
  }
  [[nodiscard]] const ui::Element* inPanel(const ui::Match& match) const {
    return ui::findFirst(panel(), match);
  }
  [[nodiscard]] bool panelShows(std::string_view text) const {
    return hub->panelOpen() && inPanel(ui::withText(text)) != nullptr;
  }

  // Presses, through the panel layer's hit testing, the element showing `text` (or carrying
  // the hub action `id` with `argument`).
  bool pressText(std::string_view text) {
    const ui::Element* e = inPanel(ui::withText(text));
    EXPECT_NE(e, nullptr) << text;
    return e != nullptr && hub->panelLayer().press(*e);
  }
  bool pressAction(std::string_view id, std::string_view argument) {
    const ui::Element* e = inPanel(ui::withAction(actions::act(id).name, argument));
    EXPECT_NE(e, nullptr) << id << " " << argument;
    return e != nullptr && hub->panelLayer().press(*e);
  }

  [[nodiscard]] const MetaRecord& record() { return hub->store()->s(); }
  void setGems(long long gems) {
    hub->store()->s().gems = gems;
    hub->store()->save();
  }

  MemoryStore store;
  ManualClock clock{0};
  TimerQueue timers{clock};
  TimePoint now;
  std::vector<std::string> applied;
  int opened = 0, closed = 0;
  std::unique_ptr<Hub> hub;
};

}  // namespace pellora::meta::testing
