#include "meta/hub/panel_kit.h"

#include <utility>

#include "config/digit_grouping.h"
#include "meta/hub/hub_actions.h"
#include "meta/hub/icons.h"

namespace pellora::meta::panel {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kShadeColour = "#05081299"_rgb;
constexpr Color kPanelTop = "#1c2440"_rgb;
constexpr Color kPanelBottom = "#131a30"_rgb;
constexpr Color kPanelBorder = "#ffffff1f"_rgb;
constexpr Color kPanelText = "#eef2ff"_rgb;
constexpr Color kSecondary = "#aab4d8"_rgb;
constexpr Color kLink = "#9fd8ff"_rgb;
constexpr Color kGoldTop = "#ffe48a"_rgb;
constexpr Color kGoldBottom = "#e0a225"_rgb;
constexpr Color kGoldText = "#2a1a02"_rgb;
constexpr Color kGreenTop = "#7ee0a8"_rgb;
constexpr Color kGreenBottom = "#2fa86a"_rgb;
constexpr Color kGreenText = "#0c3a22"_rgb;
constexpr Color kUsing = "#ffd166"_rgb;
constexpr Color kDarkPill = "#0000004d"_rgb;
constexpr double kNormalWidth = 460;
constexpr double kWideWidth = 620;
constexpr double kWindowMargin = 24;

constexpr PressEffect kPressed{Pose{1, 0.97, 0, 0, 1}, 0.08};

Element drawn(double size, void (*icon)(gfx::Canvas&, gfx::Rect)) {
  return Element().size(size, size).paint([icon](gfx::Canvas& c, Rect box) { icon(c, box); });
}

Element withAction(Element e, const Action& action) {
  return std::move(e).action(action.name, action.argument).pressEffect(kPressed);
}

}  // namespace

std::string seasonTileKey(std::string_view seasonId) {
  return "motif:" + std::string(seasonId);
}

std::string itemTileKey(std::string_view itemId) {
  return "item:" + std::string(itemId);
}

std::string enUs(long long n) {
  return groupDigits(n, ",");
}

Element shadedPanel(Width width, std::vector<Element> contents) {
  const double most = width == Width::Wide ? kWideWidth : kNormalWidth;
  Element panel = column()
                      .addAll(std::move(contents))
                      .width(px(most))
                      .maxWidth(vw(1) - px(kWindowMargin))
                      .maxHeight(vh(1) - px(kWindowMargin))
                      .scroll()
                      .padding(16)
                      .gap(12)
                      .radius(22)
                      .border(2, kPanelBorder)
                      .background(Fill::vertical(kPanelTop, kPanelBottom))
                      .shadow(Shadow::drop(0, 24, 60, "#00000099"_rgb))
                      .color(kPanelText)
                      .fontSize(16)
                      .blockInput()
                      .name("panel");
  return stack(std::move(panel))
      .background(kShadeColour)
      .action(actions::act(actions::kClose).name, {})
      .name("panel-area");
}

Element header(std::string title, long long gems) {
  Element close = stack(text("×").fontSize(24).bold())
                      .size(38, 38)
                      .radius(12)
                      .background("#ffffff14"_rgb)
                      .border(1, "#ffffff2e"_rgb)
                      .label("Close");
  return row(text(std::move(title)).fontSize(22).bold().grow(), gemPill(gems),
             withAction(std::move(close), actions::act(actions::kClose)))
      .gap(8)
      .name("panel-header");
}

Element gemPill(long long gems) {
  return row(gemIcon(18), text(enUs(gems)).bold().fontSize(15).wrap(TextWrap::None))
      .gap(6)
      .height(34)
      .padding(0, 12)
      .radius(17)
      .background(kDarkPill)
      .border(1, "#ffffff1f"_rgb)
      .label("Gems")
      .name("gems");
}

Element callToAction(std::string text, Action action) {
  return withAction(stack(ui::text(std::move(text)).wrap(TextWrap::None))
                        .height(50)
                        .alignSelf(Align::Stretch)
                        .radius(16)
                        .background(Fill::vertical(kGoldTop, kGoldBottom))
                        .color(kGoldText)
                        .fontSize(18)
                        .bold()
                        .tag(std::string(kMainTag)),
                    action);
}

Element smallButton(std::vector<Element> contents, Action action) {
  return withAction(row()
                        .addAll(std::move(contents))
                        .justify(Justify::Center)
                        .gap(4)
                        .height(30)
                        .padding(0, 12)
                        .radius(10)
                        .background(Fill::vertical(kGreenTop, kGreenBottom))
                        .color(kGreenText)
                        .fontSize(13)
                        .bold(),
                    action);
}

Element smallButton(std::string text, Action action) {
  std::vector<Element> contents;
  contents.push_back(ui::text(std::move(text)).wrap(TextWrap::None));
  return smallButton(std::move(contents), std::move(action));
}

Element usingButton(Action action) {
  return withAction(stack(text("Using").wrap(TextWrap::None))
                        .height(30)
                        .padding(0, 12)
                        .radius(10)
                        .background(kUsing)
                        .color(kGoldText)
                        .fontSize(13)
                        .bold(),
                    action);
}

Element link(std::string text, Action action) {
  return withAction(ui::text(std::move(text)).color(kLink).fontSize(14).underline(), action)
      .alignSelf(Align::Center);
}

Element secondary(std::string text) {
  return ui::text(std::move(text)).color(kSecondary).fontSize(14);
}

Element tile(const TileSource& tiles, std::string key, double size, double radius) {
  gfx::Picture picture = tiles ? tiles(key, size) : gfx::Picture();
  return Element()
      .size(size, size)
      .radius(radius)
      .picture(std::move(picture))
      .clipChildren()
      .name(std::move(key));
}

Element rewardView(const Reward& reward, const std::vector<CatalogueItem>& items,
                   const TileSource& tiles) {
  if (!reward.isItem()) {
    return row(gemIcon(18), text(std::to_string(reward.gems)).bold().wrap(TextWrap::None))
        .gap(4)
        .justify(Justify::Center)
        .name("reward");
  }
  const CatalogueItem* item = findItem(items, reward.item);
  if (item == nullptr) return Element().name("reward");
  return column(tile(tiles, itemTileKey(item->id), 56, 12),
                text(item->name).fontSize(11).textAlign(TextAlign::Center).maxWidth(84))
      .gap(3)
      .align(Align::Center)
      .name("reward");
}

Element gemIcon(double size) {
  return drawn(size, icons::gem);
}
Element giftIcon(double size) {
  return drawn(size, icons::gift);
}
Element bagIcon(double size) {
  return drawn(size, icons::bag);
}
Element tickIcon(double size) {
  return drawn(size, icons::tick);
}

}  // namespace pellora::meta::panel
