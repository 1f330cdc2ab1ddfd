/*
 * Builds the season's ten-tier reward list in two passes: a literal table fixes the rewards, then
 * a loop fills in the point thresholds, scaled to the season's length.
 */
#include "meta/track.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellora::meta {
namespace {

constexpr std::array<long long, 10> kBasePoints{10, 25, 45, 70, 100, 135, 175, 220, 270, 330};

}  // namespace

Track buildTrack(const CurrentSeason& season, const std::vector<Slot>& slots) {
  const std::string first = !slots.empty() ? slots[0].id : "board";
  const std::string second = slots.size() > 1 ? slots[1].id : "sparkle";
  const std::string& s = season.id;
  const auto gems = Reward::ofGems;
  const auto item = [](std::string id) { return Reward::ofItem(std::move(id)); };

  Track track{
      {0, gems(20), std::nullopt},
      {0, gems(20), item(s + "-" + first + "-deluxe")},
      {0, item(s + "-" + first), std::nullopt},
      {0, gems(30), gems(80)},
      {0, gems(40), std::nullopt},
      {0, item("fx-" + s), gems(100)},
      {0, gems(40), std::nullopt},
      {0, gems(70), item(s + "-" + second + "-deluxe")},
      {0, gems(60), std::nullopt},
      {0, item(s + "-" + second), item("fx-" + s + "-gold")},
  };
  // A 30-day season gives 2/3, so 25 points become floor(16.67 + 0.5) = 17; at 11 days or fewer
  // the 0.25 minimum holds, and 10 points become 3.
  const double scale = std::max(0.25, std::min(1.0, season.days / 45.0));
  // Thresholds are matched to rewards by index, so the table above must not have more rows than
  // kBasePoints has entries.
  for (std::size_t i = 0; i < track.size(); ++i)
    track[i].pts = std::max(
        1LL, static_cast<long long>(std::floor(static_cast<double>(kBasePoints[i]) * scale + 0.5)));
  return track;
}

Track buildTrack(const std::optional<CurrentSeason>& season, const std::vector<Slot>& slots) {
  return season ? buildTrack(*season, slots) : Track{};
}

}  // namespace pellora::meta
