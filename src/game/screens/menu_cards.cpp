/*
 * Builds the pause, settings, how-to and looks cards on the shared shade. Settings and looks are
 * first turned into models holding what their cards show, and each card is then drawn in one pass.
 * Switches, tiles and buttons only name actions, so a changed setting or look shows after the card
 * is built again from a new model.
 */
#include "game/screens/menu_cards.h"

#include <utility>

#include "config/product.h"
#include "game/screens/actions.h"
#include "game/screens/buttons.h"
#include "game/screens/card_frame.h"
#include "game/screens/switch_row.h"

namespace pellora::game::screens {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kTileEdge = "#ffffff2e"_rgb;
constexpr Color kCurrentGold = "#ffd23a"_rgb;

// Ends the settings, how-to and looks cards; the pause card uses `close` for "Keep playing"
// instead.
Element closeLink() {
  return link("Close", act(actions::kClose));
}

// `index` picks which of the look's pictures to show; a tile asks for 0 and 1.
Element preview(const ScreenContext& ctx, const std::string& id, int index) {
  return ui::image(ctx.get(art::lookTile(id, index)), PictureFit::Contain)
      .width(0)
      .grow(1)    // from no width: the two share the tile's width equally
      .aspect(1)  // and each is as tall as it is wide
      .name("preview");
}

// The tile's name and its action argument both come from the look's id, so ids must be unique
// among the tiles. The current tile keeps its action too.
Element tile(const ScreenContext& ctx, const LookTile& t) {
  Element e =
      // The row's width is the tile's from the start, so the squares know their height when
      // the tile is measured.
      column(row(preview(ctx, t.id, 0), preview(ctx, t.id, 1)).gap(4).width(share(1)),
             ui::text(t.name).bold().fontSize(17),
             ui::text(audienceLine(t.audience)).semibold().fontSize(13).opacity(0.8))
          .gap(4)
          .align(Align::Center)
          .padding(10)
          .radius(16)
          .background("#00000040"_rgb)
          .name("look-" + t.id)
          .action(std::string(actions::kSetLook), t.id)
          .pressEffect(PressEffect{Pose{1, 0.98, 0, 0, 2}, 0.08});
  // The ring's alpha, 0x4d of 255, is 77 / 255 or about 0.3. Both branches draw a 2 px border, so
  // marking a tile as current does not change its frame size.
  if (t.current)
    e.border(2, kCurrentGold)
        .shadow(Shadow::ring(3, kCurrentGold.withAlpha(0x4d / 255.0)))
        .tag("current");
  else
    e.border(2, kTileEdge);
  return e;
}

}  // namespace

// "Start again" needs `godaily` on a daily level and `retry` on a numbered one. "Back to map" uses
// `map`, because `close` on this card returns to the level.
Element pauseCard(const ScreenContext& ctx, bool daily) {
  return shadedCard({cardTitle("Paused"),
                     bigButton(ctx, Skin::Green, "Keep playing", act(actions::kClose)),
                     mainButton(ctx, Skin::Blue, "Start again",
                                daily ? act(actions::kGoDaily) : act(actions::kRetry)),
                     link("Back to map", act(actions::kMap))});
}

std::string_view gameVersion() {
  return product::kVersion;
}

// The values are matched by position, and the last three are all bools: swapping two would still
// compile and show the wrong switch state.
SettingsCardModel settingsCardModel(const GameConfig& config, const Settings& settings) {
  return {std::string(config.title), std::string(gameVersion()), settings.sound, settings.music,
          settings.marks};
}

Element settingsCard(const ScreenContext& ctx, const SettingsCardModel& m) {
  // The second argument of each row is the word the `toggle` action takes for that setting, so it
  // must stay the same as there.
  Element switches =
      column(switchRow("Sound effects", "sound", m.sound), switchRow("Music", "music", m.music),
             switchRow("Colour marks", "marks", m.marks))
          .gap(10)
          .alignSelf(Align::Stretch)
          .name("switches");
  return shadedCard({cardTitle("Settings"), std::move(switches),
                     line(m.title + " v" + m.version + " · progress saved on this device"),
                     mainButton(ctx, Skin::Blue, "How to play", act(actions::kHow)), closeLink()});
}

// The context is unnamed because this card uses no pictures. With no `lines` it still shows its
// title, the keys line and the close link.
Element howToCard(const ScreenContext&, std::span<const std::string_view> lines) {
  std::vector<Element> contents;
  contents.push_back(cardTitle("How to play"));
  // Each paragraph stretches over the card and aligns left, against the card's own centring, so
  // that longer text reads from a straight edge.
  for (std::string_view l : lines)
    contents.push_back(ui::text(std::string(l))
                           .semibold()
                           .fontSize(15)
                           .lineHeight(1.4)
                           .textAlign(TextAlign::Left)
                           .alignSelf(Align::Stretch)
                           .margin(6, 0)
                           .tag("paragraph"));
  contents.push_back(ui::text(std::string(kKeysLine))
                         .semibold()
                         .fontSize(13)
                         .lineHeight(1.35)
                         .opacity(0.75)
                         .alignSelf(Align::Stretch)
                         .padding(8, 10)
                         .radius(10)
                         .background("#00000033"_rgb)
                         .margin(6, 0)
                         .tag("keys"));
  contents.push_back(closeLink());
  return shadedCard(std::move(contents));
}

// Keeps the order of `looks` and copies id and name into strings. If no look has `currentId`, no
// tile is marked.
std::vector<LookTile> lookTiles(std::span<const Look> looks, std::string_view currentId) {
  std::vector<LookTile> out;
  for (const Look& l : looks)
    out.push_back({std::string(l.id), std::string(l.name), l.audience, l.id == currentId});
  return out;
}

// Only the kids audience gets the suffix; the others show their plain label.
std::string audienceLine(Audience audience) {
  std::string label(audienceLabel(audience));
  if (audience == Audience::kids) label += " · for kids";
  return label;
}

// Tiles fill two columns, so five looks take three rows with one tile in the last.
Element looksCard(const ScreenContext& ctx, std::span<const LookTile> tiles) {
  std::vector<Element> cells;
  for (const LookTile& t : tiles)
    cells.push_back(tile(ctx, t));
  Element grid = ui::grid(2, std::move(cells)).gap(10).name("looks");
  // Only the grid scrolls, at no more than 0.6 of the window's height; the title, the line and the
  // close link stand outside it and stay in place.
  Element scroller = column(std::move(grid))
                         .maxHeight(vh(0.6))
                         .scroll()
                         .alignSelf(Align::Stretch)
                         .name("looks-scroller");
  return shadedCard({cardTitle("Choose a look"),
                     line("Each look has its own levels and difficulty."), std::move(scroller),
                     closeLink()});
}

}  // namespace pellora::game::screens
