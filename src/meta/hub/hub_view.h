// HubView: what the hub's screens show, read from the hub at the moment a screen is built.
// The menu bar and the panels are plain builders over it, like the game's screens.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "meta/calendar.h"
#include "meta/catalogue.h"
#include "meta/hub/panel_kit.h"
#include "meta/meta_record.h"
#include "meta/meta_store.h"
#include "meta/track.h"
#include "ui/element.h"

namespace pellora::meta {

// The interface tint: the current season's colours on the season button and the bar.
struct Tint {
  std::string base = "#5b8fd6";
  std::string deep = "#1c2f5c";
  std::string light = "#e8f4ff";
  std::string accent = "#9fd8ff";
  bool operator==(const Tint&) const = default;
};

// The shop's tabs, in their row's order.
inline constexpr std::string_view kLooksTab = "looks";
inline constexpr std::string_view kSeasonTab = "season";
inline constexpr std::string_view kFxTab = "fx";
inline constexpr std::string_view kKeyTab = "key";

struct HubView {
  const MetaRecord& record;
  const std::optional<CurrentSeason>& season;
  const std::vector<CatalogueItem>& items;
  const Track& track;
  const std::vector<Slot>& slots;
  const Tint& tint;
  std::vector<ClaimableReward> claimable = {};  // of the current season's track, now
  long long points = 0;                         // the current season's points
  bool dailyReady = false;
  std::optional<NextEvent> next = {};  // the next event, for the season panel
  std::string title = {};              // the game's display title
  std::string shopTab = {};
  panel::TileSource tiles = {};
  // The content of the shop's "My key" tab; none: the tab shows nothing yet.
  std::function<std::vector<ui::Element>()> keyTab = {};
};

// The menu bar of the map HUD: the season button (with the badge), then "Daily gift", "Shop"
// and the gem count.
[[nodiscard]] ui::Element menuBar(const HubView& view);

// The panels, each on its shade, built afresh at every open and every action.
[[nodiscard]] ui::Element dailyPanel(const HubView& view);
[[nodiscard]] ui::Element seasonPanel(const HubView& view);
[[nodiscard]] ui::Element shopPanel(const HubView& view);
// Whether `id` names one of the shop's tabs.
[[nodiscard]] bool isShopTab(std::string_view id);

// The "{n} day left" / "{n} days left" wording.
[[nodiscard]] std::string daysLeftText(int n);

}  // namespace pellora::meta
