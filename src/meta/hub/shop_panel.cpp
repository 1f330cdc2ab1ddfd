/*
 * Builds the shop panel: the header, the row of tabs and the content of the chosen tab. The kTabs
 * table drives both the row and the choice of content, and each content function appends its
 * elements to the panel's list. The item tabs filter the one catalogue with their own conditions
 * and share itemGrid and itemCard, so a card looks and acts alike wherever it appears. The record
 * is only read here; buying, equipping and switching tabs go out as actions.
 */
#include <algorithm>
#include <utility>

#include "meta/hub/hub_actions.h"
#include "meta/hub/hub_view.h"

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kGold = "#ffd166"_rgb;
constexpr double kMinCardWidth = 118;

bool owns(const HubView& view, std::string_view id) {
  const auto& inv = view.record.inv;
  return std::find(inv.begin(), inv.end(), id) != inv.end();
}

// The effect in use is kept in record.fx, while other slots are looked up in record.eq, where a
// slot without an entry has nothing in use. Ownership is not checked here, so callers test it as
// well.
bool inUse(const HubView& view, const CatalogueItem& item) {
  if (item.slot == "fx") return view.record.fx == item.id;
  const auto found = view.record.eq.find(item.slot);
  return found != view.record.eq.end() && found->second == item.id;
}

// False for each item while no season is running, and for an item that belongs to no season.
bool ofCurrentSeason(const HubView& view, const CatalogueItem& item) {
  return view.season && item.season && *item.season == view.season->id;
}

// A tab or segment button, highlighted when selected.
Element choice(std::string_view label, const Action& action, bool selected) {
  return stack(text(std::string(label)).wrap(TextWrap::None))
      .height(36)
      .padding(0, 14)
      .radius(12)
      .background(selected ? "#ffd16626"_rgb : "#ffffff0f"_rgb)
      .border(1, selected ? kGold : "#ffffff1f"_rgb)
      .fontSize(14)
      .semibold()
      .action(action.name, action.argument)
      .tag(selected ? "selected" : "plain");
}

// The first matching case wins: in use, owned, reward of the running season, priced, nothing. An
// owned item therefore never shows a price.
Element cardAction(const HubView& view, const CatalogueItem& item) {
  const bool owned = owns(view, item.id);
  if (owned && inUse(view, item))
    return panel::usingButton(actions::act(actions::kUnequip, item.slot));
  if (owned) return panel::smallButton("Use", actions::act(actions::kEquip, item.id));
  // A "season" or "night" look of the running season shows no price even if it has one. Once its
  // season is no longer the current one, this test fails and the price below appears. A "deluxe"
  // item is not held back here and can be bought during its season.
  if ((item.style == "season" || item.style == "night") && ofCurrentSeason(view, item))
    return text("Season reward").fontSize(11).color("#aab4d8"_rgb).name("season-reward");
  if (item.gems) {
    std::vector<Element> price;
    price.push_back(panel::gemIcon(14));
    price.push_back(text(std::to_string(*item.gems)).wrap(TextWrap::None));
    return panel::smallButton(std::move(price), actions::act(actions::kBuy, item.id));
  }
  return Element().name("no-action");
}

Element itemCard(const HubView& view, const CatalogueItem& item) {
  // The same test as for the "Using" button in cardAction, so the gold border and the button
  // agree. Other cards keep a transparent border of the same 2 px, so their contents do not shift
  // when a look is put on.
  const bool used = owns(view, item.id) && inUse(view, item);
  Element card = column(panel::tile(view.tiles, panel::itemTileKey(item.id), 96, 14),
                        text(item.name).bold().fontSize(13).textAlign(TextAlign::Center))
                     .gap(6)
                     .align(Align::Center)
                     .padding(8)
                     .radius(16)
                     .background("#ffffff0f"_rgb)
                     .border(2, used ? kGold : Color::transparent())
                     .name("card:" + item.id);
  // The note is shown only until the item is owned.
  if (item.note && !owns(view, item.id))
    card.add(text(*item.note).fontSize(11).color("#aab4d8"_rgb).textAlign(TextAlign::Center));
  card.add(cardAction(view, item));
  if (used) card.tag("in-use");
  return card;
}

// Calls `keep` once per item, in catalogue order, and is done with it on return, so callers can
// pass lambdas that capture locals by reference.
template <typename Keep>
Element itemGrid(const HubView& view, Keep keep) {
  std::vector<Element> cards;
  for (const CatalogueItem& item : view.items)
    if (keep(item)) cards.push_back(itemCard(view, item));
  return gridFit(kMinCardWidth, std::move(cards)).gap(8);
}

Element heading(std::string text) {
  // Qualified because the parameter `text` hides the function of that name.
  return ui::text(std::move(text)).bold().fontSize(17);
}

void looksTab(const HubView& view, std::vector<Element>& out) {
  for (const Slot& slot : view.slots) {
    out.push_back(heading(slot.name));
    out.push_back(itemGrid(view, [&](const CatalogueItem& item) {
      // A look of another style joins its slot only once owned: a "night" look is absent here
      // until the player has it, then stays whatever the season.
      return item.slot == slot.id && (item.style == "shop" || owns(view, item.id));
    }));
  }
  out.push_back(panel::secondary(
      "Using a look replaces the one picked in the game. Tap \"Using\" to go back to it."));
}

void seasonTab(const HubView& view, std::vector<Element>& out) {
  if (view.season) {
    out.push_back(heading(view.season->name + " (now)"));
    out.push_back(itemGrid(view, [&](const CatalogueItem& item) {
      // Effects are left out of both season lists, as they have their own tab.
      return item.slot != "fx" && ofCurrentSeason(view, item);
    }));
  }
  out.push_back(heading("From other seasons"));
  out.push_back(
      panel::secondary("Missed a season? Its looks come to the shop for gems when it ends."));
  out.push_back(itemGrid(view, [&](const CatalogueItem& item) {
    // Deluxe looks are missing from this list, so on this tab they appear only during their own
    // season. With no season running, the other seasonal looks all land here.
    return item.season && item.slot != "fx" && item.style != "deluxe" &&
           !ofCurrentSeason(view, item);
  }));
}

void fxTab(const HubView& view, std::vector<Element>& out) {
  // record.fx holds "auto", "off" or an effect's id; with an id in it neither button is
  // highlighted.
  out.push_back(
      row(choice("This season", actions::act(actions::kFx, "auto"), view.record.fx == "auto"),
          choice("Off", actions::act(actions::kFx, "off"), view.record.fx == "off"))
          .gap(8)
          .name("fx-segment"));
  out.push_back(panel::secondary("Effects fall gently over the game. Turn them off any time."));
  out.push_back(itemGrid(view, [&](const CatalogueItem& item) {
    // A deluxe effect is listed only while its season runs, other effects at any time.
    return item.slot == "fx" && (item.style != "deluxe" || ofCurrentSeason(view, item));
  }));
}

void keyTab(const HubView& view, std::vector<Element>& out) {
  if (!view.keyTab) return;  // filled by the player key's part
  for (Element& e : view.keyTab())
    out.push_back(std::move(e));
}

// The shop's tabs in their row's order, each with what it shows.
struct ShopTab {
  std::string_view id;
  std::string_view label;
  void (*content)(const HubView&, std::vector<Element>&);
};
// The order is that of the tab row, and the first entry is also the fallback of shopPanel.
constexpr ShopTab kTabs[] = {{kLooksTab, "Looks", looksTab},
                             {kSeasonTab, "Seasons", seasonTab},
                             {kFxTab, "Effects", fxTab},
                             {kKeyTab, "My key", keyTab}};

// Returns null for an unknown id; otherwise the pointer leads into the constant table and stays
// valid.
const ShopTab* findTab(std::string_view id) {
  for (const ShopTab& tab : kTabs)
    if (tab.id == id) return &tab;
  return nullptr;
}

}  // namespace

bool isShopTab(std::string_view id) {
  return findTab(id) != nullptr;
}

Element shopPanel(const HubView& view) {
  std::vector<Element> contents;
  contents.push_back(panel::header("Shop", view.record.gems));
  Element tabs = wrapRow().gap(8).name("tabs");
  for (const ShopTab& tab : kTabs)
    tabs.add(choice(tab.label, actions::act(actions::kTab, tab.id), view.shopTab == tab.id));
  contents.push_back(std::move(tabs));
  // An unknown tab id shows the first tab's content, so the panel is never left without a content
  // function to call.
  const ShopTab* shown = findTab(view.shopTab);
  (shown != nullptr ? shown : &kTabs[0])->content(view, contents);
  return panel::shadedPanel(panel::Width::Wide, std::move(contents));
}

}  // namespace pellora::meta
