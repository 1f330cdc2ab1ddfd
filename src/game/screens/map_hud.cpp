/*
 * Turns the configuration, look and save record into a plain model, then lays out the map's
 * controls from that model. The bar is pinned to the top and the main buttons to the bottom, with
 * an optional menu bar from the caller between them. Presses leave as action names, and nothing
 * here changes the record.
 */
#include "game/screens/map_hud.h"

#include <utility>

#include "game/screens/actions.h"
#include "game/screens/anchoring.h"
#include "game/screens/buttons.h"
#include "game/screens/stars.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr double kYellowMost = 260;

// Growing into the free width is what pushes the pills and the settings button to the right end of
// the bar.
Element titleBlock(const MapHudModel& m) {
  return column(ui::text(m.title).bold().fontSize(26).letterSpacing(0.5).textShadow(
                    0, 3, "#0000004d"_rgb),
                ui::text(m.subtitle).semibold().fontSize(13).opacity(0.8))
      .grow(1)
      .lineHeight(1)
      .wrap(TextWrap::None)
      .name("title");
}

Element topBar(const ScreenContext& ctx, const MapHudModel& m) {
  Element pills = row().gap(8);
  if (m.lookName)
    pills.add(pill({ui::text("🎨 " + *m.lookName).fontSize(15)})
                  .action(std::string(actions::kLooks))
                  .name("look-pill"));
  // This pill has no action; blocking input makes it take a press instead of passing it to the map
  // behind.
  pills.add(pill({star(18, true, Color::transparent()), ui::text(std::to_string(m.totalStars))})
                .blockInput()
                .name("star-pill"));
  return row(titleBlock(m), std::move(pills),
             roundButton(ctx, "⚙", "Settings", act(actions::kSettings)))
      .anchors(topEdge(0, 0))
      .gap(10)
      .padding(10, 12)
      .background(Fill::vertical("#0a0c1eb8"_rgb, Color::transparent()))
      .name("top-bar");
}

// A centred row in which `growing` takes the free room up to its own most width, as a
// flexible button does: it stands at the end of a growing box, and a growing spacer after the
// rest mirrors that box's free room, so the buttons together stay centred.
Element sharedRow(Element growing, Element rest, double gap) {
  // The button fills the holder until its own maximum width stops it; the end alignment then keeps
  // it next to `rest`.
  Element holder = row(std::move(growing).width(share(1))).justify(Justify::End).grow(1);
  // The gap is a left margin on `rest`, not a gap of the row, which would also stand before the
  // spacer and push the buttons off centre.
  return row(std::move(holder), std::move(rest).margin(Insets{0, 0, 0, gap}), spacer());
}

Element bottomRow(const ScreenContext& ctx, const MapHudModel& m) {
  Element play =
      mainButton(ctx, Skin::Yellow, "Play level " + std::to_string(m.top), act(actions::kPlay))
          .maxWidth(kYellowMost)
          .name("play");
  Element daily =
      mainButton(ctx, Skin::Blue, dailyLabel(m.streak), act(actions::kDaily)).name("daily");
  // The daily button stays pressable after a win; only its look and its tag change.
  if (m.dailyDone) daily = doneState(std::move(daily)).tag("done");
  return sharedRow(std::move(play), std::move(daily), 10)
      .anchors(bottomEdge(14, 14))
      .name("bottom-row");
}

}  // namespace

MapHudModel mapHudModel(const GameConfig& config, const Look& look, const SaveRecord& record,
                        std::string_view today) {
  MapHudModel m;
  m.title = config.title;
  m.subtitle = config.subtitle;
  // Without variants `lookName` stays empty, and topBar then leaves out the look pill.
  if (!config.variants.empty()) m.lookName = std::string(look.name);
  m.totalStars = record.totalStars();
  m.top = record.top;
  m.streak = record.daily.streak;
  // A new record has an empty `last`, which would equal an empty `today` and show the daily as
  // won; the first test prevents that.
  m.dailyDone = !today.empty() && record.daily.last == today;
  return m;
}

// A streak of 3 gives "Daily · 3🔥"; 0 or less gives the bare word.
std::string dailyLabel(int streak) {
  return streak > 0 ? "Daily · " + std::to_string(streak) + "🔥" : "Daily";
}

// The menu bar starts 64 px down, just under the top bar: a 44 px settings button with 10 px of
// padding above and below. Changing either size means changing this offset too.
Element mapHud(const ScreenContext& ctx, const MapHudModel& model, std::optional<Element> menuBar) {
  Element hud = Element().name("map-hud");
  hud.add(topBar(ctx, model));
  if (menuBar)
    hud.add(
        column(std::move(*menuBar)).align(Align::Center).anchors(topEdge(64, 12)).name("menu-bar"));
  hud.add(bottomRow(ctx, model));
  return hud;
}

}  // namespace pellora::game::screens
