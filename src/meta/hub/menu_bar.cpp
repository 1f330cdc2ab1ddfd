#include <utility>

#include "meta/hub/hub_actions.h"
#include "meta/hub/hub_view.h"

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kBadgeRed = "#ff4d5e"_rgb;
constexpr Color kGiftGlow = "#ffd166"_rgb;
constexpr Color kBarButton = "#141a30bf"_rgb;
constexpr Color kLightBorder = "#ffffff40"_rgb;
constexpr PressEffect kPressed{Pose{1, 0.97, 0, 0, 1}, 0.08};

Color colour(const std::string& text, Color fallback) {
  return Color::parse(text).value_or(fallback);
}

Element badge(std::size_t count) {
  return stack(text(std::to_string(count)).bold().fontSize(13).color(Color::white()))
      .height(22)
      .minWidth(22)
      .padding(0, 6)
      .radius(11)
      .background(kBadgeRed)
      .anchors(Anchors::topRight(-6, -6))
      .name("badge");
}

Element seasonButton(const HubView& view, const CurrentSeason& season) {
  const std::string line = season.tagline + " · " + daysLeftText(season.daysLeft);
  Element words = column(text(season.name).bold().fontSize(17).wrap(TextWrap::None),
                         text(line).fontSize(12).color("#ffffffd9"_rgb))
                      .gap(2)
                      .grow();
  const Action open = actions::act(actions::kSeason);
  Element button =
      row(panel::tile(view.tiles, panel::seasonTileKey(season.id), 44, 12), std::move(words))
          .gap(10)
          .padding(8, 12)
          .radius(18)
          .border(2, kLightBorder)
          .background(Fill::linear(135, {{0, colour(view.tint.base, "#5b8fd6"_rgb)},
                                         {1, colour(view.tint.deep, "#1c2f5c"_rgb)}}))
          .shadow(Shadow::drop(0, 6, 16, "#00000059"_rgb))
          .action(open.name, open.argument)
          .pressEffect(kPressed)
          .name("season-button");
  if (!view.claimable.empty()) button.add(badge(view.claimable.size()));
  return button;
}

Element barButton(std::string label, Element icon, std::string_view id) {
  const Action action = actions::act(id);
  return row(std::move(icon), text(std::move(label)).wrap(TextWrap::None))
      .gap(6)
      .justify(Justify::Center)
      .height(40)
      .padding(0, 12)
      .radius(14)
      .background(kBarButton)
      .border(1, kLightBorder)
      .fontSize(15)
      .semibold()
      .action(action.name, action.argument)
      .pressEffect(kPressed)
      .grow();
}

}  // namespace

std::string daysLeftText(int n) {
  return std::to_string(n) + (n == 1 ? " day left" : " days left");
}

Element menuBar(const HubView& view) {
  Element bar = column().gap(8).width(px(440)).maxWidth(share(1)).name("hub-menu");
  if (view.season) bar.add(seasonButton(view, *view.season));
  Element daily = barButton("Daily gift", panel::giftIcon(20), actions::kDaily).name("daily-gift");
  if (view.dailyReady) {
    daily.border(2, kGiftGlow).shadow(Shadow::glow(12, "#ffd16699"_rgb));
    daily.add(Element()
                  .size(9, 9)
                  .radius(4.5)
                  .background(kBadgeRed)
                  .anchors(Anchors::topRight(-2, -2))
                  .name("gift-dot"));
  }
  bar.add(row(std::move(daily), barButton("Shop", panel::bagIcon(20), actions::kShop),
              panel::gemPill(view.record.gems).height(40))
              .gap(8));
  return bar;
}

}  // namespace pellora::meta
