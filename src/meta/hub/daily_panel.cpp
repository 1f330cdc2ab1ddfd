/*
 * Builds the daily gift panel from a HubView: a grid with one cell per entry of kDailyGifts, then
 * either the claim button or a line saying that today's gift is taken. dailyPanel derives the
 * current and the finished days from the stored step and dailyReady; dayCell only turns those
 * flags into looks and tags. Nothing is claimed here: the button carries an action that the hub
 * runs.
 */
#include <utility>

#include "meta/hub/hub_actions.h"
#include "meta/hub/hub_view.h"

namespace pellora::meta {
namespace {

using namespace ui;  // NOLINT: builders read best unqualified

constexpr Color kCurrent = "#ffd166"_rgb;
constexpr int kDays = static_cast<int>(kDailyGifts.size());

Element dayCell(const HubView& view, int i, bool done, bool current) {
  Element cell = column(text("Day " + std::to_string(i + 1)).fontSize(13).color("#aab4d8"_rgb),
                        panel::rewardView(Reward::ofGems(kDailyGifts[static_cast<std::size_t>(i)]),
                                          view.items, view.tiles))
                     .gap(6)
                     .align(Align::Center)
                     .padding(10, 6)
                     .radius(14)
                     .background("#ffffff0f"_rgb)
                     .border(2, current ? kCurrent : "#ffffff14"_rgb)
                     .name("day-" + std::to_string(i + 1));
  // The double width fills the grid: in four columns, seven days make a row of four and a row of
  // three whose last cell counts twice.
  if (i == kDays - 1) {
    cell.span(2).background(Fill::linear(135, {{0, "#e0a22559"_rgb}, {1, "#ffe48a26"_rgb}}));
  }
  if (done) cell.opacity(0.45).tag("done");
  if (current) cell.tag("current");
  return cell;
}

}  // namespace

Element dailyPanel(const HubView& view) {
  const bool ready = view.dailyReady;
  // The second modulo brings a negative stored step into range: -1 becomes 6 with seven days.
  const long long step = ((view.record.daily.step % kDays) + kDays) % kDays;
  // Once today's gift is taken, step stands for the next one, so the day to mark is one back. Step
  // 3 while ready makes day 4 current and days 1 to 3 done; step 3 when not ready gives r = 2,
  // with the same three done and none current. Step 0 when not ready wraps to 6, and the whole
  // week shows as done.
  const int r = static_cast<int>(ready ? step : (step + kDays - 1) % kDays);
  std::vector<Element> cells;
  for (int i = 0; i < kDays; ++i) {
    const bool done = i < r || (!ready && i == r);
    cells.push_back(dayCell(view, i, done, ready && i == r));
  }
  std::vector<Element> contents;
  contents.push_back(panel::header("Daily gift", view.record.gems));
  contents.push_back(
      panel::secondary("A gift every day you play. Day 7 is the big one, then the week starts "
                       "again."));
  contents.push_back(grid(4, std::move(cells)).gap(8).name("days"));
  if (ready) {
    contents.push_back(
        panel::callToAction("Claim today's gift", actions::act(actions::kTakeDaily)));
  } else {
    contents.push_back(text("Claimed today. Come back tomorrow!")
                           .bold()
                           .textAlign(TextAlign::Center)
                           .name("claimed-line"));
  }
  contents.push_back(panel::link("Spend gems in the shop", actions::act(actions::kShop)));
  return panel::shadedPanel(panel::Width::Normal, std::move(contents));
}

}  // namespace pellora::meta
