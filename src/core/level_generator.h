// makeLevel: every level is made on demand from its number, the look's audience, a salt and
// extra moves; the same inputs always give the same level. A deal is kept only once the
// solver has solved it, and the solver's answer sets the move budget and star thresholds.
#pragma once

#include <cstdint>
#include <optional>

#include "core/audience.h"
#include "core/level.h"
#include "core/random_source.h"

namespace pellora {

inline constexpr int kDealAttempts = 30;  // deals per salt before the salt moves on by one

// Number of colours of a level (before any deal).
[[nodiscard]] int coloursFor(int number, Audience audience);

// Number of empty tubes that go with k colours.
[[nodiscard]] int emptyTubesFor(int colours, Audience audience);

// Move budget for a found solution: max(6, ceil(solution * factor) + allowance + extra).
[[nodiscard]] int moveBudget(int solution, Audience audience, int extra);

// One deal from the source: the 4k units in colour order, shuffled from the end (Fisher-Yates),
// cut into k tubes of four. None when a tube came out already complete (the draws are spent).
[[nodiscard]] std::optional<TubeState> deal(RandomSource& random, int colours);

// The source a level's deals are drawn from.
[[nodiscard]] RandomSource levelSource(int number, Audience audience, std::int64_t salt);

// Score thresholds for 1, 2 and 3 stars.
[[nodiscard]] std::array<int, 3> starThresholds(int budget);

// The level of `number` (1 or more). Always returns.
[[nodiscard]] Level makeLevel(int number, Audience audience, std::int64_t salt = 0, int extra = 0);

}  // namespace pellora
