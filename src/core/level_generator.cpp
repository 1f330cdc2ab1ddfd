/*
 * Builds a level from a number, an audience, a salt and extra moves. makeLevel fixes the tube
 * counts first, then deals and solves until a deal has a solution; the move budget follows from
 * that solution and the star thresholds from the budget. The shuffles draw from one seeded source
 * per salt, shared by successive attempts, so a change to the draws changes the levels.
 */
#include "core/level_generator.h"

#include <algorithm>
#include <cmath>

#include "core/solver.h"

namespace pellora {
namespace {

// Halves round up, as the level tables were made.
int roundHalfUp(double x) {
  return static_cast<int>(std::floor(x + 0.5));
}

}  // namespace

std::optional<TubeState> deal(RandomSource& random, int colours) {
  std::vector<Colour> units(static_cast<std::size_t>(colours) * kTubeCapacity);
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<Colour>(i / kTubeCapacity);
  // Fisher-Yates shuffle from the back; another order of draws would deal other levels from the
  // same seed.
  for (int i = static_cast<int>(units.size()) - 1; i >= 1; --i)
    std::swap(units[i], units[random.nextInt(i + 1)]);

  TubeState tubes(colours);
  for (std::size_t i = 0; i < units.size(); ++i)
    tubes[i / kTubeCapacity].push(units[i]);
  if (std::any_of(tubes.begin(), tubes.end(), isComplete)) return std::nullopt;
  return tubes;
}

RandomSource levelSource(int number, Audience audience, std::int64_t salt) {
  return RandomSource(number * std::int64_t{4241} + salt * 7919 + paramsOf(audience).seedConstant);
}

// Teen level 20: 4 + 0.25 * 6 + 1 = 6.5, rounded up to 7 colours; the 1 comes with every tenth
// level.
int coloursFor(int number, Audience audience) {
  const AudienceParams& p = paramsOf(audience);
  const double progress = std::min(1.0, static_cast<double>(number) / p.ramp);
  const int hardBump = number % 10 == 0 ? 1 : 0;
  const double k = p.baseColours + progress * p.addedColours + hardBump;
  return std::min(roundHalfUp(k), p.mostColours);
}

int emptyTubesFor(int colours, Audience audience) {
  return colours >= 9 && audience != Audience::adult ? 3 : 2;
}

// Teen with solution 21 and extra 0: ceil(35.7) + 2 = 38 moves.
int moveBudget(int solution, Audience audience, int extra) {
  const AudienceParams& p = paramsOf(audience);
  const int scaled = static_cast<int>(std::ceil(solution * p.moveFactor));
  return std::max(6, scaled + p.moveAllowance + extra);
}

// A budget of 38 gives 1000, 2100 and 3100.
std::array<int, 3> starThresholds(int budget) {
  return {1000, 1000 + 100 * roundHalfUp(0.3 * budget), 1000 + 100 * roundHalfUp(0.55 * budget)};
}

Level makeLevel(int number, Audience audience, std::int64_t salt, int extra) {
  const int colours = coloursFor(number, audience);
  const int empties = emptyTubesFor(colours, audience);
  // Ends only with a deal whose solution is not negative; after kDealAttempts failures the next
  // salt reseeds the source, and the recorded seed uses the salt that worked.
  for (;; ++salt) {
    RandomSource random = levelSource(number, audience, salt);
    for (int attempt = 0; attempt < kDealAttempts; ++attempt) {
      std::optional<TubeState> tubes = deal(random, colours);
      if (!tubes) continue;
      tubes->resize(colours + empties);
      const int solution = solve(*tubes).solution;
      if (solution < 0) continue;

      Level level;
      level.n = number;
      level.colors = colours;
      level.tubes = std::move(*tubes);
      level.solution = solution;
      level.moves = moveBudget(solution, audience, extra);
      level.goals = {Goal{"sort", colours, 0}};
      level.stars = starThresholds(level.moves);
      level.seed = number * std::int64_t{31} + salt;
      return level;
    }
  }
}

}  // namespace pellora
