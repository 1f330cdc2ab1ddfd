// Solver: a depth-first search guided by a move score, with a shared set of visited states
// and a node budget. It answers the length of the first solution in its search order (not in
// general the shortest), which sets a level's move budget and star thresholds.
//
// The order of everything here is part of the game: which candidate is tried first, when a
// node is counted and when a state is a dead end all change the answers, and so the levels.
// A visit of a state, in order:
//   1. solved?                          -> the depth (costs no node)
//   2. count a node; past the budget or deeper than 200 pours -> fail
//   3. seen before (in any tube order)? -> fail; else remember it
//   4. try the legal pours, best score first, stably; the first success wins
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/tube.h"
#include "core/visited_set.h"

namespace pellora {

inline constexpr int kSolverBudget = 150000;  // counted visits before a search gives up
inline constexpr int kSolverMaxDepth = 200;   // pours; a visit deeper than this fails
inline constexpr int kSolverMostTubes = 255;  // tube indices are kept in bytes

struct SolveResult {
  int solution = -1;  // pours of the first solution found, -1 when none within the limits
  int nodes = 0;      // counted visits
  bool operator==(const SolveResult&) const = default;
};

// One Solver keeps its buffers between searches; no search state survives a call.
// Not thread-safe: use one Solver per thread. A state of more than kSolverMostTubes tubes (no
// level comes near: at most 15) is not searched and gives -1 after no visits.
class Solver {
 public:
  SolveResult solve(std::span<const Tube> state, int budget = kSolverBudget);

  // What the search asks of a tube, kept beside its code: its length, top colour and top run.
  struct Info {
    std::uint8_t size = 0;
    std::uint8_t top = 0;
    std::uint8_t run = 0;
  };

 private:
  struct Pour {
    std::uint8_t s;
    std::uint8_t t;
  };

  // Steps 4 onwards for the state at `depth`, which has passed steps 1 to 3.
  int expand(int depth);
  int collect(int depth);  // fills the depth's candidates in search order; returns how many

  [[nodiscard]] std::uint64_t* codesAt(int depth) { return codes_.data() + depth * width_; }
  [[nodiscard]] std::uint64_t* keyAt(int depth) { return keys_.data() + depth * width_; }
  [[nodiscard]] Info* infoAt(int depth) { return info_.data() + depth * width_; }

  int width_ = 0;  // tubes per state
  int pairs_ = 0;  // ordered pairs of tubes
  int budget_ = 0;
  int nodes_ = 0;
  // Per depth: the tube codes in board order, what each tube holds, the same codes sorted (the
  // canonical key), the key's order-free hash, the number of unfinished tubes, and the ordered
  // candidates.
  std::vector<std::uint64_t> codes_;
  std::vector<Info> info_;
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint64_t> hashes_;
  std::vector<int> unfinished_;
  std::vector<Pour> candidates_;
  // While collecting: candidates of the lower scores, the empty tubes, and the tubes with room
  // chained by top colour (a chain is valid when its stamp is the current one).
  static constexpr int kNoTube = 0xff;
  std::vector<Pour> scratch_;
  std::vector<std::uint8_t> targets_;
  std::vector<std::uint8_t> nextSameTop_;
  std::array<std::uint8_t, 256> chainHead_{};
  std::array<std::uint32_t, 256> chainStamp_{};
  std::uint32_t stamp_ = 0;
  VisitedSet visited_;
};

// Solves with a solver owned by the calling thread.
SolveResult solve(std::span<const Tube> state, int budget = kSolverBudget);

}  // namespace pellora
