// The shortest list of pours that solves a tube state, found breadth first over whole states.
// Tests use it to play a level the way a player would; the game's own solver only counts.
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "core/tube.h"

namespace pellora::testing {

using Pour = std::pair<int, int>;  // source, target

inline std::vector<std::vector<int>> unitsOf(const TubeState& state) {
  std::vector<std::vector<int>> units;
  for (const Tube& tube : state)
    units.emplace_back(tube.begin(), tube.end());
  return units;
}

// Empty when the state cannot be solved.
inline std::vector<Pour> shortestSolution(const TubeState& start) {
  using Units = std::vector<std::vector<int>>;
  std::map<Units, std::pair<Units, Pour>> from;
  std::deque<TubeState> queue{start};
  from[unitsOf(start)] = {unitsOf(start), {-1, -1}};
  while (!queue.empty()) {
    const TubeState state = queue.front();
    queue.pop_front();
    if (isSolved(state)) {
      std::vector<Pour> path;
      for (Units at = unitsOf(state); at != unitsOf(start); at = from[at].first)
        path.insert(path.begin(), from[at].second);
      return path;
    }
    const int n = static_cast<int>(state.size());
    for (int s = 0; s < n; ++s) {
      for (int t = 0; t < n; ++t) {
        TubeState next = state;
        if (applyPour(next, s, t) == 0 || from.contains(unitsOf(next))) continue;
        from[unitsOf(next)] = {unitsOf(state), {s, t}};
        queue.push_back(std::move(next));
      }
    }
  }
  return {};
}

}  // namespace pellora::testing
