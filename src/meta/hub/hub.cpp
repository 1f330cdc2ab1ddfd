/*
 * Ties the saved record, the seasons file and the panels together. An action enters at click, is
 * looked up in a table and reaches its handler; handlers that change the record then build the
 * panel again from a fresh view(), so panels hold no state of their own to keep in step. init has
 * to run first, since without store_ panels do not open and the handlers that change the record do
 * nothing. season_, items_ and track_ are derived from file_ and the clock, so replacing file_
 * calls for refreshSeason and then applyFx.
 */
#include "meta/hub/hub.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <utility>

#include "meta/art/tile.h"
#include "meta/hub/hub_actions.h"
#include "meta/hub/panel_kit.h"
#include "meta/season_points.h"
#include "ui/query.h"

namespace pellora::meta {
namespace {

constexpr std::string_view kDebugSuffix = ".debug";
constexpr std::string_view kAllClaimed = "All rewards claimed!";
constexpr std::string_view kTooFewGems =
    "Not enough gems yet. Claim your daily gift and season rewards.";

// "3:p" → tier 3, premium; none when the text is not "{index}:f" or "{index}:p".
std::optional<std::pair<int, bool>> claimArgument(std::string_view arg) {
  const std::size_t colon = arg.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view side = arg.substr(colon + 1);
  if (side != "f" && side != "p") return std::nullopt;
  int index = -1;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + colon, index);
  // The digits must fill the whole text before the colon, so ":f", "3x:f" and "-1:f" all give
  // none.
  if (error != std::errc() || end != arg.data() + colon || index < 0) return std::nullopt;
  return std::pair{index, side == "p"};
}

using PanelBuilder = ui::Element (*)(const HubView&);

// Gives null for a name that is not a panel, which open takes as a request to ignore.
PanelBuilder panelBuilder(std::string_view panel) {
  static const std::unordered_map<std::string_view, PanelBuilder> builders = {
      {kDailyPanel, dailyPanel}, {kSeasonPanel, seasonPanel}, {kShopPanel, shopPanel}};
  const auto found = builders.find(panel);
  return found == builders.end() ? nullptr : found->second;
}

}  // namespace

Hub::Hub(HubEnv env)
    : env_(std::move(env)),
      file_(builtinSeasonsFile()),
      panel_(env_.kit),
      toastLayer_(env_.kit),
      notice_(env_.kit),
      toasts_(toastLayer_, env_.timers) {
  // The dispatcher captures this, so the hub must stay at one address while its layers can still
  // send actions. The toast layer gets no dispatcher.
  auto dispatcher = [this](const ui::Action& action) { click(action); };
  panel_.setDispatcher(dispatcher);
  panel_.setVisible(false);
  notice_.setDispatcher(dispatcher);
  notice_.setVisible(false);
}

Hub::~Hub() = default;

// The season, the next event and the daily gift all read the time through here, so they agree on
// one clock.
TimePoint Hub::now() const {
  return env_.now ? env_.now() : std::chrono::system_clock::now();
}

bool Hub::debugMode() const {
  // The key's presence is enough, whatever its value. It keeps autoDaily from opening a panel.
  return env_.store.anyKeyEndsWith(kDebugSuffix);
}

// ---------------------------------------------------------------------------------------
// Start-up and season state
// ---------------------------------------------------------------------------------------

void Hub::init(HubHooks hooks) {
  if (started()) return;
  // The order matters from here on: the store takes hooks_.game, refreshSeason reads file_ and
  // hooks_.slots, and item() in the loop searches the items_ that refreshSeason has built.
  hooks_ = std::move(hooks);
  store_ = std::make_unique<MetaStore>(env_.store, hooks_.game);
  file_ = chooseSeasonsFile(env_.store);
  refreshSeason();
  for (const auto& [slot, id] : store_->s().eq) {
    // The particle effect is left to applyFx, which has its own rules for falling back. Equipped
    // ids that are not owned, or that the catalogue no longer has, are passed over without
    // changing the record.
    if (slot == "fx" || !store_->owns(id)) continue;
    const CatalogueItem* found = item(id);
    if (found != nullptr && hooks_.apply) hooks_.apply(slot, found);
  }
  applyFx();
  if (extensions.online) extensions.online();
}

void Hub::refreshSeason() {
  season_ = currentSeason(file_, now());
  // This replaces the catalogue, so a CatalogueItem pointer obtained from item() must not be kept
  // across a refresh.
  items_ = buildCatalogue(hooks_.slots, file_.seasons);
  track_ = buildTrack(season_, hooks_.slots);
  // With no season running, tint_ keeps the colours it had.
  if (season_) {
    const Palette& p = season_->palette;
    tint_ = Tint{p.base, p.deep, p.light, p.accent};
  }
  tiles_.clear();  // a new file may paint a season or an item anew
}

void Hub::useSeasonsFile(SeasonsFile file) {
  file_ = std::move(file);
  refreshSeason();
  applyFx();
}

const CatalogueItem* Hub::item(std::string_view id) const {
  return findItem(items_, id);
}

// Works out what falls from the saved fx setting, which is "off", "auto" or an item's id. An item
// wins only if it is owned and its season is in the current file; otherwise the setting acts like
// "auto" and the running season shows. With "off", or with no season to show, the default FxChoice
// is passed on.
void Hub::applyFx() {
  FxChoice choice;
  const auto show = [&choice](const Season& season, bool gold) {
    // A season without particles, or with "none" (no kind of the seasons file), falls as sun
    // sprites like any kind the overlay does not know.
    const bool noKind = season.particles.empty() || season.particles == "none";
    choice.kind = noKind ? std::string(kSunSprites) : season.particles;
    choice.palette = season.palette;
    choice.motif = season.motif;
    choice.gold = gold;
  };
  const std::string fx = store_ ? store_->s().fx : "auto";
  const CatalogueItem* chosen = fx == "off" || fx == "auto" ? nullptr : item(fx);
  const Season* ofChosen = nullptr;
  // Using store_ unchecked is sound here: without a store fx is "auto", so chosen is null and the
  // test stops early.
  if (chosen != nullptr && chosen->season && store_->owns(fx)) {
    for (const Season& s : file_.seasons)
      if (s.id == *chosen->season) ofChosen = &s;
  }
  if (fx == "off") {
    // nothing falls
  } else if (ofChosen != nullptr) {
    show(*ofChosen, chosen->style == "deluxe");
  } else if (season_) {
    show(*season_, false);
  }
  fx_ = choice;
  if (extensions.showFx) extensions.showFx(fx_);
}

void Hub::equip(const CatalogueItem& it) {
  if (!store_) return;
  if (it.slot == "fx") {
    // Set before the call below, so that its save writes the new setting too.
    store_->s().fx = it.id;
    store_->equip("fx", it.id);  // saves
    applyFx();
    return;
  }
  store_->equip(it.slot, it.id);
  if (hooks_.apply) hooks_.apply(it.slot, &it);
}

void Hub::points(double n) {
  if (const auto ready = awardSeasonPoints(store_.get(), season_, track_, n)) toast(*ready);
}

// ---------------------------------------------------------------------------------------
// Interface
// ---------------------------------------------------------------------------------------

HubView Hub::view() {
  // Stands in for the record until init has made the store. Being static, it outlives any view
  // that refers to it.
  static const MetaRecord kEmpty;
  HubView v{store_ ? store_->s() : kEmpty, season_, items_, track_, hooks_.slots, tint_};
  if (store_ && season_) {
    v.claimable = store_->claimable(season_->key, track_);
    v.points = store_->season(season_->key).pts;
  }
  v.dailyReady = store_ && store_->dailyReady(now());
  if (season_) v.next = nextEvent(file_, now());
  v.title = hooks_.title;
  v.shopTab = shopTab_;
  // The view's tile function calls back into this hub and its cache, so a view must not be used
  // after the hub is gone.
  v.tiles = [this](std::string_view key, double size) { return tile(key, size); };
  v.keyTab = extensions.keyTab;
  return v;
}

std::optional<ui::Element> Hub::menuBar() {
  if (!started()) return std::nullopt;
  return meta::menuBar(view());
}

void Hub::autoDaily() {
  // Never replaces a panel that is already open, and waits until the store reports a gift as
  // ready.
  if (debugMode() || !store_ || panelOpen_ || !store_->dailyReady(now())) return;
  open(kDailyPanel);
}

void Hub::open(std::string_view panel) {
  const PanelBuilder build = panelBuilder(panel);
  if (build == nullptr || !store_) return;
  // open also serves to rebuild or switch a panel that is already showing, so the hook runs only
  // on the change from closed to open. onOpen and onClose therefore stay paired: opening the shop
  // and then changing tabs twice calls onOpen once.
  if (!panelOpen_ && hooks_.onOpen) hooks_.onOpen();
  tab_ = std::string(panel);
  panelOpen_ = true;
  panel_.setRoot(build(view()));
  panel_.setVisible(true);
}

void Hub::close() {
  if (!panelOpen_) return;
  // Cleared before the hook runs, so an onClose that calls back into the hub finds the panel
  // closed, and a nested close() returns at once.
  panelOpen_ = false;
  panel_.setVisible(false);
  panel_.clear();
  if (hooks_.onClose) hooks_.onClose();
}

// Returns whether the key was used up. While a panel is open, Escape closes it, and Enter or Space
// presses the first element tagged as the main one.
bool Hub::panelKey(std::string_view key, bool repeat) {
  const bool escape = key == "Escape";
  const bool press = key == "Enter" || key == " ";
  if (!panelOpen_ || !(escape || press)) return false;
  // A held key is used up but does nothing more, so keeping Enter down does not claim again
  // through the rebuilt panel.
  if (repeat) return true;
  if (escape) {
    close();
    return true;
  }
  const ui::Element* main = panel_.root() != nullptr
                                ? ui::findFirst(*panel_.root(), ui::withTag(panel::kMainTag))
                                : nullptr;
  if (main != nullptr && main->action() && main->enabled()) {
    const ui::Action action = *main->action();  // the press rebuilds the panel
    click(action);
  }
  // Enter and Space count as used even when there is no enabled main button, so they do not pass
  // through to whatever lies behind the panel.
  return true;
}

void Hub::reopen() {
  // Builds the same panel again from current data, and does nothing once it is closed, so handlers
  // can call it without checking.
  if (panelOpen_) open(tab_);
}

void Hub::rewarded(const Reward& reward) {
  if (!reward.isItem()) {
    toast(std::string("+").append(std::to_string(reward.gems)).append(" gems"));
    return;
  }
  const CatalogueItem* it = item(reward.item);
  toast("New: " + (it != nullptr ? it->name : std::string()));
}

void Hub::toast(std::string text) {
  toasts_.show(std::move(text));
}

void Hub::notice(std::string text) {
  notice_.setRoot(noticeElement(std::move(text)));
  notice_.setVisible(true);
}

void Hub::resize(ui::Size window) {
  for (ui::Layer* layer : {&panel_, &toastLayer_, &notice_})
    layer->resize(window);
}

void Hub::decorateResults(ui::Element& card) {
  if (extensions.decorateResults) extensions.decorateResults(card);
}

// A name behind the hub's mark is the hub's own and has its row (a misspelt one is a fault);
// a plain name (the results cards' share button, panels of the hub's own) runs when it has
// one and is otherwise another part's.
bool Hub::click(const ui::Action& action) {
  const std::string_view marked = actions::hubId(action.name);
  // The mark is stripped before the lookup, so "marked" and plain forms of a name reach the same
  // row.
  const std::string_view id = marked.empty() ? std::string_view(action.name) : marked;
  if (marked.empty() && !table().has(id)) return false;
  return table().run(*this, ui::Action{std::string(id), action.argument});
}

std::vector<std::string_view> Hub::actionNames() {
  return table().names();
}

// One row for each action of hub_actions.h; the argument goes along as it stands.
const ui::ActionTable<Hub>& Hub::table() {
  namespace a = actions;
  // Built once and shared: the rows capture nothing and receive the hub they act on as an
  // argument.
  static const ui::ActionTable<Hub> rows{
      {a::kSeason, [](Hub& h, const std::string&) { h.onOpenPanel("season"); }},
      {a::kShop, [](Hub& h, const std::string&) { h.onOpenPanel("shop"); }},
      {a::kDaily, [](Hub& h, const std::string&) { h.onOpenPanel("daily"); }},
      {a::kClose, [](Hub& h, const std::string& arg) { h.onClose(arg); }},
      {a::kClaim, [](Hub& h, const std::string& arg) { h.onClaim(arg); }},
      {a::kClaimAll, [](Hub& h, const std::string& arg) { h.onClaimAll(arg); }},
      {a::kTakeDaily, [](Hub& h, const std::string& arg) { h.onTakeDaily(arg); }},
      {a::kEquip, [](Hub& h, const std::string& arg) { h.onEquip(arg); }},
      {a::kUnequip, [](Hub& h, const std::string& arg) { h.onUnequip(arg); }},
      {a::kFx, [](Hub& h, const std::string& arg) { h.onFx(arg); }},
      {a::kTab, [](Hub& h, const std::string& arg) { h.onTab(arg); }},
      {a::kBuy, [](Hub& h, const std::string& arg) { h.onBuy(arg); }},
      {a::kShare, [](Hub& h, const std::string& arg) { h.onShare(arg); }},
      {a::kGame, [](Hub& h, const std::string& arg) { h.onGame(arg); }},
      {a::kMakeKey, [](Hub& h, const std::string& arg) { h.onKey(a::kMakeKey, arg); }},
      {a::kCopyKey, [](Hub& h, const std::string& arg) { h.onKey(a::kCopyKey, arg); }},
      {a::kUseKey, [](Hub& h, const std::string& arg) { h.onKey(a::kUseKey, arg); }},
  };
  return rows;
}

// ---------------------------------------------------------------------------------------
// The actions
// ---------------------------------------------------------------------------------------

void Hub::onOpenPanel(const std::string& panel) {
  open(panel);
}

void Hub::onClose(const std::string&) {
  close();
}

void Hub::onClaim(const std::string& arg) {
  const auto which = claimArgument(arg);
  if (!store_ || !season_ || !which) return;
  // Only a claim that yields a reward is announced, but the panel is rebuilt either way so that it
  // matches the record.
  if (const auto reward = store_->claim(season_->key, track_, which->first, which->second))
    rewarded(*reward);
  reopen();
}

void Hub::onClaimAll(const std::string&) {
  if (!store_ || !season_) return;
  // The single rewards are dropped on purpose: one message after the loop covers them all, where
  // rewarded would show a toast for each.
  for (const ClaimableReward& c : store_->claimable(season_->key, track_))
    static_cast<void>(store_->claim(season_->key, track_, c.i, c.premium));
  toast(std::string(kAllClaimed));
  reopen();
}

void Hub::onTakeDaily(const std::string&) {
  if (!store_) return;
  const DailyClaim claim = claimDailyGift(*store_, season_, track_, now());
  if (claim.gift) rewarded(*claim.gift);
  // A daily claim can also make a season reward ready, which gets its own toast after the gift's.
  if (claim.rewardReady) toast(*claim.rewardReady);
  reopen();
}

void Hub::onEquip(const std::string& id) {
  if (const CatalogueItem* it = item(id)) equip(*it);
  reopen();
}

void Hub::onUnequip(const std::string& slot) {
  if (!store_) return;
  // For "fx" this save comes too early to include the setting changed below, hence the second
  // save. Taking an effect off returns to "auto", so the running season's particles come back;
  // only onFx with "off" stops them.
  store_->equip(slot, std::nullopt);  // saves
  if (slot == "fx") {
    store_->s().fx = "auto";
    store_->save();
    applyFx();
  } else if (hooks_.apply) {
    hooks_.apply(slot, nullptr);
  }
  reopen();
}

void Hub::onFx(const std::string& choice) {
  // applyFx reads any other text as an item's id, so only the two fixed words are let in here;
  // items arrive through equip.
  if (!store_ || (choice != "auto" && choice != "off")) return;
  store_->s().fx = choice;
  store_->save();
  applyFx();
  reopen();
}

void Hub::onTab(const std::string& tab) {
  if (!isShopTab(tab)) return;
  // Set before open, because the view it builds reads shopTab_. Using open instead of reopen shows
  // the shop even if another panel, or none, was up.
  shopTab_ = tab;
  open(kShopPanel);
}

void Hub::onBuy(const std::string& id) {
  if (!store_) return;
  const CatalogueItem* it = item(id);
  // The tests run left to right, so spend is tried only for a known item that has a gem price.
  if (it != nullptr && it->gems && store_->spend(*it->gems)) {
    // The item is given before it is equipped: applyFx passes over an effect that is not owned, so
    // in the other order a newly bought one would not show.
    store_->give(Reward::ofItem(it->id));
    toast(it->name + " is yours!");
    equip(*it);
  } else {
    toast(std::string(kTooFewGems));
  }
  open(kShopPanel);
}

void Hub::onShare(const std::string& text) {
  // Sharing, opening a game and the key actions belong to the extensions; where one is not set,
  // its action does nothing.
  if (extensions.share) extensions.share(text);
}

void Hub::onGame(const std::string& id) {
  if (extensions.openGame) extensions.openGame(id);
}

void Hub::onKey(std::string_view id, const std::string& arg) {
  if (extensions.keyAction) extensions.keyAction(id, arg);
}

// ---------------------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------------------

gfx::Picture Hub::tile(std::string_view key, double size) {
  const double ratio = std::clamp(env_.ratio ? env_.ratio() : 1.0, 1.0, 2.0);
  // The key holds the size in device pixels, so a changed ratio gets a new picture instead of a
  // scaled old one. Size 40 at ratio 1.5 ends in "@60", the same entry as size 60 at ratio 1.
  const std::string cacheKey =
      std::string(key) + "@" + std::to_string(static_cast<int>(size * ratio + 0.5));
  for (const auto& [k, picture] : tiles_)
    if (k == cacheKey) return picture;
  const Palette* palette = nullptr;
  // These views point into the season or item found below, or at a literal, and are used only
  // while file_ and items_ stay unchanged.
  std::string_view motif, style;
  if (key.starts_with("motif:")) {
    const std::string_view id = key.substr(6);
    for (const Season& s : file_.seasons) {
      if (s.id == id) {
        palette = &s.palette;
        motif = s.motif;
        style = "season";
        break;
      }
    }
  } else if (key.starts_with("item:")) {
    if (const CatalogueItem* it = item(key.substr(5))) {
      palette = &it->palette;
      motif = it->motif;
      style = it->style;
    }
  }
  gfx::Picture picture;
  if (palette != nullptr) {
    gfx::Canvas canvas = paintTile(size, size, ratio, *palette, motif, style);
    picture = canvas.toPicture();
  }
  // A key that matches nothing is stored as well, with an empty picture, so it is not searched for
  // again until refreshSeason clears the cache.
  tiles_.emplace_back(cacheKey, picture);
  return picture;
}

}  // namespace pellora::meta
