/*
 * Builds the season panel as a tree of elements from a HubView, which it only reads; presses leave
 * it as named actions. seasonPanel looks up the progress stored under the running season's key and
 * hands it down as a pointer, null when there is none. tierRow turns points and progress into
 * reached and claimed flags, and rewardCell draws one side of the tier from them. The hero above
 * the track measures the same points against the last tier.
 */
#include <algorithm>
#include <utility>

#include "meta/hub/hub_actions.h"
#include "meta/hub/hub_view.h"

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kReached = "#ffd166"_rgb;
constexpr Color kDarkText = "#2a1a02"_rgb;
constexpr double kGap = 6;
constexpr double kHeroTile = 88;
constexpr double kHeroGap = 14;

// The stored tier indices are long long, so `i` is widened for the comparison and a stored index
// outside the track simply matches nothing.
bool contains(const std::vector<long long>& list, int i) {
  return std::find(list.begin(), list.end(), i) != list.end();
}

// The two equal reward columns, taking the rest of a row.
Element equalColumns(Element left, Element right) {
  // Filled by moves, since an initializer list would copy both elements.
  std::vector<Element> cells;
  cells.push_back(std::move(left));
  cells.push_back(std::move(right));
  return grid(2, std::move(cells)).gap(kGap).grow();
}

// Draws one of four states: no reward gives a bare "empty" cell, a claimed one gets the tick, a
// reached one the Claim button, and a locked one just shows the reward. Claimed is tested before
// reached, so a collected reward never offers its button again.
Element rewardCell(const HubView& view, const std::optional<Reward>& reward, int index,
                   bool premium, bool reached, bool claimed) {
  Element cell =
      column().gap(4).align(Align::Center).justify(Justify::Center).padding(6, 4).radius(12);
  if (!reward) return std::move(cell).name("empty");
  if (premium) cell.background(Fill::linear(135, {{0, "#ffd16633"_rgb}, {1, "#ffd1660a"_rgb}}));
  cell.add(panel::rewardView(*reward, view.items, view.tiles));
  if (claimed) {
    // The opacity applies to the whole cell, so the reward is dimmed along with the tick.
    cell.add(panel::tickIcon(20).name("claimed")).opacity(0.5);
  } else if (reached) {
    // The argument is the zero-based tier index and the column: the premium reward of the row
    // numbered 3 sends "2:p", the free one "2:f".
    cell.add(panel::smallButton(
        "Claim", actions::act(actions::kClaim, std::to_string(index) + (premium ? ":p" : ":f"))));
  }
  return cell;
}

// `index` must lie inside view.track, as it is not checked here. With no progress nothing counts
// as claimed.
Element tierRow(const HubView& view, const SeasonProgress* progress, int index) {
  const RewardTier& tier = view.track[static_cast<std::size_t>(index)];
  // The threshold itself counts: a tier of 100 pts is reached at exactly 100 points.
  const bool reached = view.points >= tier.pts;
  const bool freeDone = progress != nullptr && contains(progress->free, index);
  const bool premDone = progress != nullptr && contains(progress->prem, index);
  Element number = stack(text(std::to_string(index + 1)).bold().fontSize(13))
                       .size(28, 28)
                       .radius(14)
                       .background(reached ? kReached : "#ffffff1a"_rgb);
  if (reached) number.color(kDarkText);
  return row(stack(std::move(number)).width(30),
             text(std::to_string(tier.pts) + " pts").fontSize(13).width(56),
             equalColumns(rewardCell(view, tier.free, index, false, reached, freeDone),
                          rewardCell(view, tier.premium, index, true, reached, premDone)))
      .gap(kGap)
      .padding(4, 4)
      .radius(12)
      .background(reached ? "#ffffff14"_rgb : "#ffffff05"_rgb)
      .name("tier-" + std::to_string(index + 1))
      .tag(reached ? "reached" : "locked");
}

Element progressBar(const HubView& view, double fraction) {
  // An accent that does not parse falls back to light blue, so the bar still gets its gradient.
  const Color from = Color::parse(view.tint.accent).value_or("#9fd8ff"_rgb);
  return Element()
      .height(10)
      .radius(5)
      .background("#0000004d"_rgb)
      .add(Element()
               .width(share(fraction))
               .height(10)
               .radius(5)
               .background(Fill::linear(90, {{0, from}, {1, "#ffd166"_rgb}}))
               .name("bar-fill"))
      .name("progress");
}

Element hero(const HubView& view, const CurrentSeason& season) {
  // The last tier's threshold is the full bar: with 600 there, 150 points give 0.25 and 700 are
  // capped at 1. An empty track or a last threshold of 0 gives 0 and avoids the division.
  const long long last = view.track.empty() ? 0 : view.track.back().pts;
  const double fraction =
      last > 0 ? std::min(1.0, static_cast<double>(view.points) / static_cast<double>(last)) : 0;
  // The text column takes the row's width less 102 px, the 88 px tile and the 14 px gap, so both
  // fit side by side.
  return row(panel::tile(view.tiles, panel::seasonTileKey(season.id), kHeroTile, 18),
             column(text(season.tagline).bold(),
                    panel::secondary(daysLeftText(season.daysLeft) + " · " +
                                     panel::enUs(view.points) + " season points"),
                    progressBar(view, fraction),
                    panel::secondary("Play " + view.title +
                                     " to earn points: finish games and levels, and claim your "
                                     "daily gift."))
                 .gap(6)
                 .width(share(1) - px(kHeroTile + kHeroGap)))
      .gap(kHeroGap)
      .align(Align::Start)
      .name("hero");
}

Element columnHeads() {
  // The empty 30 and 56 px cells, the gap and the side padding repeat those of tierRow; change
  // them together or the headings no longer stand over their columns.
  return row(Element().width(30), Element().width(56),
             equalColumns(text("Free").bold().fontSize(13).textAlign(TextAlign::Center),
                          text("Season Pass").bold().fontSize(13).textAlign(TextAlign::Center)))
      .gap(kGap)
      .padding(0, 4);
}

}  // namespace

Element seasonPanel(const HubView& view) {
  std::vector<Element> contents;
  // Everything after this return relies on a season being there.
  if (!view.season) {
    contents.push_back(panel::header("Seasons", view.record.gems));
    contents.push_back(panel::secondary("No season is running right now."));
    return panel::shadedPanel(panel::Width::Wide, std::move(contents));
  }
  const CurrentSeason& season = *view.season;
  const auto found = view.record.seasons.find(season.key);
  // Points into view.record, so it holds only as long as the view does, which covers this build.
  const SeasonProgress* progress = found == view.record.seasons.end() ? nullptr : &found->second;
  contents.push_back(panel::header(season.name + " season", view.record.gems));
  contents.push_back(hero(view, season));
  contents.push_back(columnHeads());
  Element tiers = column().gap(kGap).name("track");
  for (int i = 0; i < static_cast<int>(view.track.size()); ++i)
    tiers.add(tierRow(view, progress, i));
  contents.push_back(std::move(tiers));
  // The button needs at least two claimable rewards; a single one does not bring it up.
  if (view.claimable.size() > 1)
    contents.push_back(panel::callToAction("Claim all rewards", actions::act(actions::kClaimAll)));
  if (view.next) {
    // Only exactly 1 takes the singular; 3 reads " in 3 days.".
    const std::string days = view.next->inDays == 1
                                 ? " in 1 day."
                                 : " in " + std::to_string(view.next->inDays) + " days.";
    contents.push_back(richText({{"Next event: ", {}, {}, {}},
                                 {view.next->season.name, 700, {}, {}},
                                 {days, {}, {}, {}}})
                           .color("#aab4d8"_rgb)
                           .fontSize(14)
                           .textAlign(TextAlign::Center)
                           .name("next-event"));
  }
  contents.push_back(panel::link("Open the shop", actions::act(actions::kShop)));
  return panel::shadedPanel(panel::Width::Wide, std::move(contents));
}

}  // namespace pellora::meta
