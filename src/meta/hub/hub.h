// Hub: the meta layer's front. Made once by the game's start-up and handed the game's
// identity and hooks, it owns the meta store and the seasons file in use, keeps the season
// state (current season, catalogue, reward track, interface tint), puts equipped looks into
// the game, tells the particle overlay what to show, and shows the meta layer's interface:
// the menu bar the map's HUD embeds, one panel at a time (daily gift, season, shop), toasts
// and the full-window notice. Every button of it runs through one table of actions (click).
//
//   start       init (once): store, seasons file, season state, looks in use, effects
//   state       refreshSeason, item, applyFx, equip, points, useSeasonsFile
//   interface   menuBar, autoDaily, open, close, rewarded, toast, notice, click
//   layers      panelLayer, toastLayer, noticeLayer: the app stacks them in its layer order
//
// The game shell, the board and the screens are not known here: the game hands in hooks,
// and the other parts of the meta layer (particles, sharing, the player key, online work)
// plug into `extensions`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/calendar.h"
#include "meta/catalogue.h"
#include "meta/hub/hub_view.h"
#include "meta/hub/toasts.h"
#include "meta/meta_store.h"
#include "meta/seasons_file.h"
#include "meta/track.h"
#include "platform/store/key_value_store.h"
#include "platform/time/timer_queue.h"
#include "ui/action_table.h"
#include "ui/layer.h"
#include "ui/toolkit.h"

namespace pellora::meta {

// What the game hands the hub at start-up.
struct HubHooks {
  std::string game;     // "pellora": the meta store's key and the game's page
  std::string title;    // the game's display title
  std::string version;  // the game's version
  std::vector<Slot> slots;
  // Puts a look of a game slot into the game; none: the game's own look of that slot.
  std::function<void(std::string_view slot, const CatalogueItem* item)> apply;
  std::function<void()> onOpen;   // a panel opened while none was open
  std::function<void()> onClose;  // the panel area closed
};

// What the running program lends the hub; everything outlives it.
struct HubEnv {
  KeyValueStore& store;
  TimerQueue& timers;
  ui::Toolkit& kit;
  std::function<TimePoint()> now = {};  // the hub's clock; none: the system's
  std::function<double()> ratio = {};   // the window's device pixel ratio; none: 1
};

// What the particle overlay is asked to show.
struct FxChoice {
  std::string kind = "none";  // a particle kind of the season ("snow", ...), or "none"
  Palette palette;
  std::string motif;
  bool gold = false;  // a golden effect: gold base and accent
  bool operator==(const FxChoice&) const = default;
};

// Where the other parts of the meta layer plug in. Each may stay empty.
struct HubExtensions {
  std::function<void(const FxChoice&)> showFx;             // the particle overlay
  std::function<void(std::string_view text)> share;        // "share"
  std::function<void(std::string_view gameId)> openGame;   // "game"
  std::function<void(ui::Element& card)> decorateResults;  // results-card additions
  std::function<void(std::string_view id, std::string_view arg)> keyAction;  // key actions
  std::function<std::vector<ui::Element>()> keyTab;  // the shop's "My key" tab
  // The window hidden or shown again. Several parts listen: one that sets it keeps the one
  // set before and runs it too.
  std::function<void(bool visible)> visibilityChanged;
  // The online step of start-up (sync triggers, seasons refresh, update check), run last.
  std::function<void()> online;
};

inline constexpr std::string_view kDailyPanel = "daily";
inline constexpr std::string_view kSeasonPanel = "season";
inline constexpr std::string_view kShopPanel = "shop";

class Hub {
 public:
  explicit Hub(HubEnv env);
  ~Hub();
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  // ---- Start-up and season state ----
  void init(HubHooks hooks);
  [[nodiscard]] bool started() const { return store_ != nullptr; }
  void refreshSeason();
  // An accepted newer seasons file: in use from now, the season state and effect recomputed.
  void useSeasonsFile(SeasonsFile file);
  [[nodiscard]] const CatalogueItem* item(std::string_view id) const;
  void applyFx();
  void equip(const CatalogueItem& item);
  // Season points for the season in force; may show the "reward ready" toast.
  void points(double n);

  // ---- Interface ----
  [[nodiscard]] std::optional<ui::Element> menuBar();
  void autoDaily();
  void open(std::string_view panel);
  void close();
  void rewarded(const Reward& reward);
  void toast(std::string text);
  void notice(std::string text);
  // A press on any element carrying a hub action (with or without the hub's mark), run
  // through the hub's table of actions. Returns whether the hub knows the action; a marked
  // name without a row is a fault (see ui::ActionTable).
  bool click(const ui::Action& action);
  // The names the table runs (one per action of hub_actions.h).
  [[nodiscard]] static std::vector<std::string_view> actionNames();
  // Lays the hub's layers out for the window (the app also does it before drawing).
  void resize(ui::Size window);
  // The results-card additions, run on every results card before it shows.
  void decorateResults(ui::Element& card);

  // ---- State ----
  [[nodiscard]] MetaStore* store() { return store_.get(); }
  [[nodiscard]] const SeasonsFile& file() const { return file_; }
  [[nodiscard]] const std::optional<CurrentSeason>& season() const { return season_; }
  [[nodiscard]] const std::vector<CatalogueItem>& items() const { return items_; }
  [[nodiscard]] const Track& track() const { return track_; }
  [[nodiscard]] const Tint& tint() const { return tint_; }
  [[nodiscard]] const FxChoice& fx() const { return fx_; }
  [[nodiscard]] const HubHooks& hooks() const { return hooks_; }
  [[nodiscard]] TimePoint now() const;
  [[nodiscard]] bool debugMode() const;
  [[nodiscard]] bool panelOpen() const { return panelOpen_; }
  [[nodiscard]] const std::string& lastPanel() const { return tab_; }
  [[nodiscard]] const std::string& shopTab() const { return shopTab_; }
  [[nodiscard]] std::vector<std::string> toasts() const { return toasts_.texts(); }
  [[nodiscard]] HubView view();

  [[nodiscard]] ui::Layer& panelLayer() { return panel_; }
  [[nodiscard]] ui::Layer& toastLayer() { return toastLayer_; }
  [[nodiscard]] ui::Layer& noticeLayer() { return notice_; }

  HubExtensions extensions;

 private:
  static const ui::ActionTable<Hub>& table();
  // The actions' table (hub.cpp) runs these.
  void onOpenPanel(const std::string& panel);
  void onClose(const std::string&);
  void onClaim(const std::string& arg);
  void onClaimAll(const std::string&);
  void onTakeDaily(const std::string&);
  void onEquip(const std::string& id);
  void onUnequip(const std::string& slot);
  void onFx(const std::string& choice);
  void onTab(const std::string& tab);
  void onBuy(const std::string& id);
  void onShare(const std::string& text);
  void onGame(const std::string& id);
  void onKey(std::string_view id, const std::string& arg);
  void reopen();  // rebuilds the panel last opened
  [[nodiscard]] gfx::Picture tile(std::string_view key, double size);

  HubEnv env_;
  HubHooks hooks_;
  std::unique_ptr<MetaStore> store_;
  SeasonsFile file_;
  std::optional<CurrentSeason> season_;
  std::vector<CatalogueItem> items_;
  Track track_;
  Tint tint_;
  FxChoice fx_;
  std::string tab_ = std::string(kDailyPanel);
  std::string shopTab_ = std::string(kLooksTab);
  bool panelOpen_ = false;
  ui::Layer panel_;
  ui::Layer toastLayer_;
  ui::Layer notice_;
  Toasts toasts_;
  std::vector<std::pair<std::string, gfx::Picture>> tiles_;  // by key and pixel size
};

}  // namespace pellora::meta
