// Season points a won level earns: the game hands them to the meta layer's reward track.
#pragma once

namespace pellora {

inline constexpr int kDailyLevelPoints = 5;  // a daily level won, whatever its stars

// A regular level won (replays too): 2 + stars (1 to 3).
[[nodiscard]] constexpr int levelPoints(int stars) {
  return 2 + stars;
}

}  // namespace pellora
