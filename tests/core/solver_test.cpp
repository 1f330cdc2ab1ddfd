#include "core/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/level_generator.h"

namespace pellora {
namespace {

const TubeState kWaterLevelOne{{1, 3, 1, 2}, {2, 3, 0, 0}, {0, 0, 3, 2}, {2, 3, 1, 1}, {}, {}};

// The search as its rules read, written the plain way: text keys, a std::set, a stable
// sort of scored candidates. The fast solver must agree with it exactly.
class PlainSolver {
 public:
  SolveResult solve(const TubeState& state, int budget) {
    budget_ = budget;
    nodes_ = 0;
    visited_.clear();
    const int found = visit(state, 0);
    return {found, nodes_};
  }

 private:
  static std::string key(const TubeState& state) {
    std::vector<std::string> texts;
    for (const Tube& tube : state) {
      std::string text;
      for (Colour c : tube) {
        if (!text.empty()) text.push_back(',');
        text.append(std::to_string(c));
      }
      texts.push_back(text);
    }
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) joined.push_back('|');
      joined.append(texts[i]);
    }
    return joined;
  }

  int visit(const TubeState& state, int depth) {
    if (isSolved(state)) return depth;
    if (++nodes_ > budget_ || depth > 200) return -1;
    if (!visited_.insert(key(state)).second) return -1;
    struct Candidate {
      int s, t, score;
    };
    std::vector<Candidate> candidates;
    const int n = static_cast<int>(state.size());
    for (int s = 0; s < n; ++s)
      for (int t = 0; t < n; ++t) {
        if (!canPour(state, s, t)) continue;
        if (state[t].empty() && topRun(state[s]) == state[s].size()) continue;
        int score = 0;
        if (!state[t].empty()) score += 10;
        if (state[t].size() + topRun(state[s]) >= 4) score += 5;
        if (state[t].empty()) score -= 3;
        candidates.push_back({s, t, score});
      }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    for (const Candidate& c : candidates) {
      TubeState next = state;
      applyPour(next, c.s, c.t);
      const int found = visit(next, depth + 1);
      if (found >= 0) return found;
    }
    return -1;
  }

  int budget_ = 0;
  int nodes_ = 0;
  std::set<std::string> visited_;
};

TEST(Solver, WaterLevelOneTakesFourteenPoursInSeventeenVisits) {
  EXPECT_EQ(solve(kWaterLevelOne), (SolveResult{14, 17}));
}

TEST(Solver, EdgeCases) {
  struct Case {
    const char* name;
    TubeState tubes;
    int budget;
    int solution;
  };
  const Case cases[] = {
      {"alreadySolved", {{1, 1, 1, 1}, {}, {0, 0, 0, 0}}, kSolverBudget, 0},
      {"alreadySolvedNoBudget", {{1, 1, 1, 1}, {}}, 0, 0},
      {"noBudget", kWaterLevelOne, 0, -1},
      {"onlyPlainTubesIntoEmpty", {{0, 0}, {1, 1}, {}}, kSolverBudget, -1},
      {"noTubes", {}, kSolverBudget, 0},
      // Tries 0 into 1 first (a filling pour found first), though 1 into 0 would be shorter.
      {"firstFoundNotShortest", {{0, 0, 0}, {1, 0}, {1, 1, 1}}, kSolverBudget, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(solve(c.tubes, c.budget).solution, c.solution) << c.name;
}

TEST(Solver, BudgetCountsTheVisitThatRunsOut) {
  // With a budget of 5 the sixth counted visit fails, and every visit after it.
  const SolveResult result = solve(kWaterLevelOne, 5);
  EXPECT_EQ(result.solution, -1);
  EXPECT_GT(result.nodes, 5);
}

TEST(Solver, KeyIgnoresTubeOrder) {
  // Pouring 0 into 1 and then back gives the first state again with its tubes swapped
  // around: the solver must treat it as seen. Both orders solve alike.
  const TubeState a{{0, 1}, {1, 0}, {}, {0, 0, 1, 1}};
  const TubeState b{{1, 0}, {}, {0, 1}, {0, 0, 1, 1}};
  EXPECT_EQ(solve(a).nodes, PlainSolver().solve(a, kSolverBudget).nodes);
  EXPECT_EQ(solve(b), PlainSolver().solve(b, kSolverBudget));
}

TEST(Solver, RefusesMoreTubesThanItCanIndex) {
  TubeState many(kSolverMostTubes + 1, Tube{0, 1});
  EXPECT_EQ(solve(many), (SolveResult{-1, 0}));
  many.resize(kSolverMostTubes);  // the largest state it searches: byte indices up to 254
  const SolveResult searched = solve(many, 10);
  EXPECT_EQ(searched.solution, -1);
  EXPECT_GT(searched.nodes, 10);  // every visit past the budget still counts
}

TEST(Solver, LeavesTheGivenStateUnchanged) {
  const TubeState copy = kWaterLevelOne;
  (void)solve(copy);
  EXPECT_EQ(copy, kWaterLevelOne);
}

TEST(Solver, AgreesWithThePlainSearchOnGeneratedDeals) {
  // Answers and counted visits, budgets small and large, solvable and unsolvable deals.
  PlainSolver plain;
  const Audience audiences[] = {Audience::kids, Audience::teen, Audience::adult};
  for (Audience audience : audiences) {
    for (int n = 1; n <= 60; n += 7) {
      const Level level = makeLevel(n, audience, 3);
      for (int budget : {0, 1, 20, 300, kSolverBudget}) {
        ASSERT_EQ(solve(level.tubes, budget), plain.solve(level.tubes, budget))
            << audienceId(audience) << " " << n << " budget " << budget;
      }
    }
  }
}

}  // namespace
}  // namespace pellora
