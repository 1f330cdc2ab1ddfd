/*
 * Decides which pours are legal and carries them out; the completeness test rests on the same
 * top-run count that sizes a pour.
 */
#include "core/tube.h"

#include <algorithm>

namespace pellora {

std::optional<Colour> topColour(const Tube& tube) {
  if (tube.empty()) return std::nullopt;
  return tube.top();
}

int topRun(const Tube& tube) {
  int n = tube.size();
  if (n == 0) return 0;
  Colour top = tube[n - 1];
  int run = 1;
  while (run < n && tube[n - 1 - run] == top)
    ++run;
  return run;
}

bool isComplete(const Tube& tube) {
  return tube.full() && topRun(tube) == kTubeCapacity;
}

int countComplete(std::span<const Tube> state) {
  return static_cast<int>(std::count_if(state.begin(), state.end(), isComplete));
}

bool isSolved(std::span<const Tube> state) {
  return std::all_of(state.begin(), state.end(),
                     [](const Tube& t) { return t.empty() || isComplete(t); });
}

bool canPour(std::span<const Tube> state, int s, int t) {
  const int n = static_cast<int>(state.size());
  if (s == t || s < 0 || t < 0 || s >= n || t >= n) return false;
  const Tube& from = state[s];
  const Tube& to = state[t];
  if (from.empty() || to.full()) return false;
  if (!to.empty() && to.top() != from.top()) return false;
  // A full tube of one colour stays put, even when an empty tube could take it.
  return !isComplete(from);
}

int applyPour(std::span<Tube> state, int s, int t) {
  if (!canPour(state, s, t)) return 0;
  // Fixed before the loop, since each step changes both the run and the room: a run of 3 onto a
  // tube holding 2 moves min(3, 2) = 2 and leaves one behind.
  const int moved = std::min(topRun(state[s]), state[t].room());
  for (int i = 0; i < moved; ++i)
    state[t].push(state[s].pop());
  return moved;
}

}  // namespace pellora
