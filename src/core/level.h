// Level: the record the generator makes for one level number. Plain data; play copies what
// it changes, so a Level is never modified after it is made.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/tube.h"

namespace pellora {

struct Goal {
  std::string kind = "sort";  // the only kind this game makes
  int need = 0;               // complete tubes needed
  int have = 0;               // complete tubes there are
  bool operator==(const Goal&) const = default;
};

struct Level {
  int n = 0;                   // the level number it was made for (0 for the daily level)
  int colors = 0;              // k colours: units use 0 .. k-1
  TubeState tubes;             // k full tubes followed by the empty ones
  int solution = 0;            // pours of the solver's first solution
  int moves = 0;               // move budget
  std::vector<Goal> goals;     // exactly one "sort" goal
  std::array<int, 3> stars{};  // score thresholds for 1, 2 and 3 stars, ascending
  std::int64_t seed = 0;       // number * 31 + salt; the daily level replaces it by its hash
  bool operator==(const Level&) const = default;
};

}  // namespace pellora
