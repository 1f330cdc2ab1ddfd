// The level lab: a developer's program for inspecting and checking levels.
//
//   pellora-lab level LOOK N             the level N of a look as one line of JSON
//   pellora-lab daily LOOK YYYY-MM-DD    that date's daily level of a look
//   pellora-lab gen N                    levels 1..N of every look: count, checksum, digest, time
//   pellora-lab solve TUBES [--budget B] the solver's answer and counted visits
//   pellora-lab season | track | catalogue  the meta layer's calendar (see meta_commands.h)
//   pellora-lab today                    today's local day key, as the game reads it
//   pellora-lab verify FILE SIG KEY [--version V]  a release file against its signature
#pragma once

#include <string>
#include <vector>

#include "core/level.h"

namespace pellora::lab {

// The Level as one JSON line: n, colors, tubes, solution, moves, goals, stars, seed.
[[nodiscard]] std::string levelJson(const Level& level);

struct Outcome {
  int status = 0;   // 0 done, 2 bad input
  std::string out;  // for standard output, one line
  std::string err;  // for standard error, one line
};

// Runs one command line (without the program name).
[[nodiscard]] Outcome run(const std::vector<std::string>& args);

}  // namespace pellora::lab
